#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/scores/rubric_sheet_model.h"
#include "quillbrook/teacher/scores/sheet_ref.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qb {

class ChoiceChip;
class SheetBar;
class StyledLabel;

// One child's card of a rubric: the name and age, the conflict note, the
// items by area with a chip per grade and a comment field, the items done,
// and the way to the neighbouring children. Its fields are made once per
// child and items, so a save that redraws the card never takes the field
// being typed in from under the teacher.
class RubricCard : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        ScoreStudent child;
        QList<SheetItem> items;
        QList<RubricGrade> scale;
        bool grades = true;
        bool comments = false;
        bool first = false;
        bool last = false;
    };
    struct Actions {
        std::function<void(const QString& age)> age;
        std::function<void(const QString& itemKey, const rubric::Change& change)> change;
        std::function<void(int by)> move; // to the previous (-1) or next (1) child
    };
    RubricCard(const Setup& setup, Actions actions, QWidget* parent = nullptr);

    // What decides the card's fields: another key makes another card.
    static QString keyOf(const Setup& setup);
    const QString& key() const { return key_; }
    // Shows the row: the chips chosen, the fields' texts (a focused field
    // keeps what is typed), the note and the items done.
    void show(const Json& row, QWidget* note);

    QLineEdit* ageField() const { return age_; }
    QLineEdit* commentField(const QString& itemKey) const { return comments_.value(itemKey); }
    QList<ChoiceChip*> chips(const QString& itemKey) const { return chips_.value(itemKey); }
    StyledLabel* doneLabel() const { return done_; }

private:
    Setup setup_;
    QString key_;
    QLineEdit* age_ = nullptr;
    QHash<QString, QLineEdit*> comments_;
    QHash<QString, QList<ChoiceChip*>> chips_;
    QVBoxLayout* noteHolder_ = nullptr;
    QWidget* note_ = nullptr;
    StyledLabel* done_ = nullptr;
};

// A class's nursery rubric for one term and half: the children beside one
// child's card, every change saved in the sheet's draft at once, and the
// term's items checked, changed or reset before the first results go in.
// Keeps only the chosen child; all else is read at each build (the drafts
// as the score sync keeps them).
class RubricSheetEditor : public View {
    Q_OBJECT
public:
    explicit RubricSheetEditor(const SheetRef& sheet, QWidget* parent = nullptr);

    void setSheet(const SheetRef& sheet);
    const SheetRef& sheet() const { return *sheet_; }
    SheetBar* bar() const { return bar_; }
    RubricCard* card() const { return card_; }
    const QString& selected() const { return selected_; }
    void select(const QString& tag);

    // Stores the child's row in the draft and saves it (no notify).
    void set(const QString& tag, const Json& row);
    // Opens the items dialog from the admin's items or the items in force;
    // the answer becomes the setup of this half (the other half's is cleared
    // unless it is on its way).
    QCoro::Task<void> editItems(bool fromAdmin);

    QString title() const;
    QString subtitle() const;

protected:
    void rebuild() override;

private:
    std::optional<Json> setupInForce(const std::optional<ScoreDraft>& own) const;
    QWidget* noItems(const Rubric& rubric);
    QWidget* childList(const QList<ScoreStudent>& children, const std::optional<ScoreDraft>& draft, const Rubric& rubric,
                       const QList<SheetItem>& items, const QString& shown, int width);
    void clearBody();
    // Stores the child's current row as `how` changes it.
    void edit(const QString& tag, const std::function<Json(const Json&)>& how);

    std::unique_ptr<SheetRef> sheet_;
    QVBoxLayout* column_;
    SheetBar* bar_ = nullptr;
    QList<QWidget*> below_;     // made afresh at every build
    QWidget* split_ = nullptr;  // the list beside the card
    QHBoxLayout* splitLine_ = nullptr;
    QWidget* list_ = nullptr;
    RubricCard* card_ = nullptr;
    QString selected_;
    // The list's child shown as chosen and its width, the draft the last
    // build showed, and the draft a keystroke saved that leaves every sign
    // of the list as it was (a child typed into before): the next build
    // keeps the list while that draft is still the stored one.
    QString listShown_;
    int listWidth_ = 0;
    StoredDraft shown_;
    StoredDraft listStands_;
};

// The rubric's items for one term as editable lines under their areas;
// answers with the items to keep, or nothing when cancelled.
class RubricItemsDialog : public QDialog {
    Q_OBJECT
public:
    RubricItemsDialog(const Rubric& rubric, const QList<SheetItem>& start, const QString& line, bool firstItems,
                      QWidget* parent = nullptr);

    // The lines as they stand, and the items they give.
    QList<rubric::DialogArea> areas() const;
    QList<SheetItem> result() const { return rubric::dialogResult(areas()); }
    QList<QLineEdit*> fields(int area) const { return fields_.value(area); }
    QPushButton* addButton(int area) const { return adds_.value(area); }
    QPushButton* useButton() const { return use_; }

    static QCoro::Task<std::optional<QList<SheetItem>>> ask(QWidget* context, const Rubric& rubric,
                                                            const QList<SheetItem>& start, const QString& line,
                                                            bool firstItems);

private:
    QLineEdit* addLine(int area, const QString& text);

    QList<rubric::DialogArea> start_;
    QList<QList<QLineEdit*>> fields_;
    QList<QVBoxLayout*> boxes_;
    QList<QPushButton*> adds_;
    QPushButton* use_ = nullptr;
};

} // namespace qb
