#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/theory_answers.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qb {

class ChoiceChip;
class StyledLabel;

// One theory answer's row: the student and their mark's chip, the answer as
// plain selectable text, and the marks box with "Save" over the comment box.
// One line from 860 px of width, else the three blocks stacked. The boxes
// are filled once, when the row is made, and keep what the teacher types
// while the page redraws; save() checks and stores the mark.
class MarkRow : public QWidget {
    Q_OBJECT
public:
    MarkRow(TheoryAnswer answer, qint64 max, std::function<void()> onSaved, QWidget* parent = nullptr);

    // Draws the answer anew (chip and text); the boxes stay as typed.
    void setAnswer(const TheoryAnswer& answer, qint64 max);
    const TheoryAnswer& answer() const { return answer_; }

    // Reads the marks box ("," as "."), and stores a mark from 0 to max with
    // the comment; else shows "Between 0 and <max>" under the box.
    void save();

    QLineEdit* marksBox() const { return marks_; }
    QPlainTextEdit* commentBox() const { return comment_; }
    QPushButton* saveButton() const { return save_; }
    QString error() const;
    QString chipText() const;
    bool wide() const { return wide_; }

    static constexpr int kWideFrom = 860;
    // The comment box grows with its text up to this many lines, then scrolls.
    static constexpr int kCommentLines = 6;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    void layOut(bool wide);
    void fitComment();

    TheoryAnswer answer_;
    qint64 max_;
    std::function<void()> onSaved_;
    bool wide_ = true;
    QBoxLayout* blocks_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    StyledLabel* name_ = nullptr;
    QWidget* chipSlot_ = nullptr;
    QLabel* chip_ = nullptr;
    QLabel* text_ = nullptr;
    QLineEdit* marks_ = nullptr;
    QLabel* suffix_ = nullptr;
    StyledLabel* error_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The marking page, pushed over the teacher window: the theory answers of
// one assessment kept on this computer, question by question, each with a
// marks box and a comment box. Marks are kept here at once and go up at the
// next sync. The groups are worked out again at every redraw; a row keeps
// its typed text (by answer id) while it stays listed. The keys go through
// each row (marks, comment, "Save") and on to the next; after a save the
// focus is in the next answer's marks box.
class MarkingPage : public View {
    Q_OBJECT
public:
    explicit MarkingPage(TAssessment assessment, QWidget* parent = nullptr);

    bool onlyWaiting() const { return onlyWaiting_; }
    void setOnlyWaiting(bool on);
    // The rows listed now, by answer id.
    QList<MarkRow*> rows() const;

protected:
    void rebuild() override;

private:
    void saved(const QString& answerId);

    TAssessment assessment_;
    bool onlyWaiting_ = true;
    QStringList order_;    // the answers listed, in order
    QString focusNext_;    // whose marks box takes the focus at the next redraw
    StyledLabel* title_ = nullptr;
    StyledLabel* count_ = nullptr;
    ChoiceChip* filter_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QWidget* scroll_ = nullptr; // holds the focus once no answer is left to mark
    QHash<QString, QPointer<MarkRow>> kept_;
};

} // namespace qb
