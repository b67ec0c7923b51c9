#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/assessment_records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace qb {

class StyledLabel;
class TeacherApp;

// One student's hand-in of an assessment, question by question: what was
// chosen or written, whether it was right, the marks and the comment. A
// teacher who may mark changes single marks here with a reason; the change
// goes to the server as a regrade, the hand-in comes down with the sync that
// follows, and the page closes. The marks boxes are kept by question for the
// life of the page, so what was typed survives redraws and leaving editing.
class StudentAnswersPage : public View {
    Q_OBJECT
public:
    StudentAnswersPage(TeacherApp& app, TAssessment assessment, TResult result, QWidget* parent = nullptr);

    bool editing() const { return editing_; }
    void setEditing(bool on);
    // The marks box of a question, once the page drew it; null for a
    // question without an answer.
    QLineEdit* marksBox(const QuestionRef& ref) const;
    // The words under a box after a refused save; empty when none.
    QString boxError(const QuestionRef& ref) const;
    QLineEdit* reasonBox() const { return reason_; }

    // The most marks a question carries: a theory question's marks, else 1;
    // none for a school question that is not on this computer.
    std::optional<double> outOf(const QuestionRef& ref) const;
    // Checks the boxes, sends the changed marks and, with a reply, closes.
    QCoro::Task<void> save();

protected:
    void rebuild() override;

private:
    struct Box {
        QLineEdit* edit = nullptr;
        StyledLabel* error = nullptr;
    };
    QWidget* card(int number, const QuestionRef& ref, const std::optional<TAnswer>& answer);
    std::optional<TAnswer> answerTo(const QuestionRef& ref) const;

    TeacherApp& app_;
    TAssessment assessment_;
    TResult result_;
    bool editing_ = false;
    QHash<QuestionRef, Box> boxes_;
    QLineEdit* reason_ = nullptr;
    StyledLabel* title_ = nullptr;
    QWidget* change_ = nullptr;
    QWidget* bottom_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

} // namespace qb
