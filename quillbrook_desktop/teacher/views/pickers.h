#pragma once

#include "quillbrook/teacher/material_records.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class StyledLabel;

// The words of a search box: trimmed, lower-cased, split on white space.
QStringList searchWords(const QString& text);
// Whether the entry's search text holds every word (all match no words).
bool matchesWords(const QString& searchText, const QStringList& words);

// One row a picker can show.
struct PickEntry {
    qint64 id = 0;
    QString title;
    std::optional<QString> subtitle;
};
// Rows under one heading (none: no heading).
struct PickGroup {
    std::optional<QString> heading;
    QList<PickEntry> entries;
};

// The frame both pickers share: a search box, the count of what is chosen
// and found with "Tick all" and "Clear all", the grouped check-box rows and
// "Cancel" and "Choose N". The ticks start as the given ids and are kept in
// the order ticked; choosing gives them, cancelling gives nothing.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    const QList<qint64>& picked() const { return picked_; }
    // The ids chosen, or none when the dialog was cancelled or dismissed.
    const std::optional<QList<qint64>>& choice() const { return choice_; }

    QLineEdit* searchBox() const { return search_; }
    StyledLabel* countLine() const { return count_; }
    // Null while hidden.
    QPushButton* tickAllButton() const { return tickAll_; }
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The rows shown now, by id; the headings shown; the empty text or "".
    QList<QCheckBox*> rows() const { return rows_; }
    QStringList headings() const { return headings_; }
    QString emptyText() const { return empty_; }

    // Shows the dialog and completes with the choice.
    QCoro::Task<std::optional<QList<qint64>>> ask();

protected:
    PickerDialog(const QString& title, const QString& hint, QList<qint64> ticked, QWidget* parent);
    // The matching rows in their groups.
    virtual QList<PickGroup> shownGroups(const QStringList& words) const = 0;
    // The text when no group shows.
    virtual QString nothingText(const QString& trimmed) const = 0;
    // Builds the list for the search; the subclass calls it once made.
    void refresh();

private:
    void toggle(qint64 id, bool on);

    QList<qint64> picked_;
    std::optional<QList<qint64>> choice_;
    QLineEdit* search_;
    StyledLabel* count_;
    QPushButton* tickAll_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* choose_;
    QPushButton* cancel_;
    QWidget* countRow_;
    QScrollArea* scroll_;
    QList<QCheckBox*> rows_;
    QStringList headings_;
    QString empty_;
};

// "Students by name": the roster's students by class, found by name or
// admission number. A student without a known class never shows.
class StudentPicker : public PickerDialog {
    Q_OBJECT
public:
    StudentPicker(Roster roster, QList<qint64> ticked, QWidget* parent = nullptr);

protected:
    QList<PickGroup> shownGroups(const QStringList& words) const override;
    QString nothingText(const QString& trimmed) const override;

private:
    Roster roster_;
};

// An item of a MultiPicker.
struct PickItem {
    QString label;
    std::optional<QString> detail;
    std::optional<QString> group;
    qint64 id = 0;
};

// A picker of any named items, grouped by their group in the order the
// groups first occur among the matches.
class MultiPicker : public PickerDialog {
    Q_OBJECT
public:
    MultiPicker(const QString& title, QList<PickItem> items, QList<qint64> ticked, const QString& hint,
                QString emptyText, QWidget* parent = nullptr);

protected:
    QList<PickGroup> shownGroups(const QStringList& words) const override;
    QString nothingText(const QString& trimmed) const override;

private:
    QList<PickItem> items_;
    QString emptyText_;
};

} // namespace qb
