#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QDialog;

namespace qb {

// A question over the player with two answers, `no` as a text button and
// `yes` filled and the default: Yes accepts, No rejects. Its object name is
// `name`; its buttons are "dialogNo" and "dialogYes".
QDialog* yesNoDialog(QWidget* parent, const char* name, const QString& title, const QString& text, const QString& no,
                     const QString& yes);

// Asks "Leave this set?" over the question player `page`: Leave stores the
// sitting (it stays the active one) and pops the page, or, for a practice or
// daily set with no answer yet, says it is not kept and forgets it; Stay, or closing the
// dialog, gives the keys back to the page. Shared by the question players.
QCoro::Task<void> leaveSet(QWidget* page, QuestionRunner* runner);

// "You have a Physics set at 3 of 20. Carry on with it, or throw it away?"
QString leftSetQuestion(const Sitting& left);

// A page that plays a sitting with a QuestionRunner, as the practice and the
// daily pages do: the page itself holds the keyboard focus (taken when it is
// first shown; clicks on its tiles and buttons leave it there) and sends its
// key events to the runner; leaving asks first; R opens the report dialog.
class RunnerPage : public View, public RunnerHost {
    Q_OBJECT
public:
    explicit RunnerPage(QWidget* parent = nullptr);

    // Null until the page was first built.
    QuestionRunner* runner() const { return runner_.get(); }
    bool ending() const { return runner_ && runner_->ending(); }

    // Asks whether to leave; leaving keeps the sitting active.
    QCoro::Task<void> leave();

    // RunnerHost
    void runnerChanged() override { markNeedsRebuild(); }
    void focusRunnerKeys() override;
    bool runnerKeysFocused() const override;
    void leaveSitting() override;
    void reportQuestion(qint64 questionId) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The bar over a page whose questions are not on this computer: a back
    // arrow in `ink` that closes the page.
    QWidget* emptyAppBar(QColor ink);

    // Ends the sitting once: sets the runner's ending and hands the sitting
    // in with `handIn`, then shows `finishedPage` of the sitting as handed in
    // in the page's place. A hand-in that fails (a full disk, say) has been
    // reported to the student: the sitting stays as it was and the page
    // takes answers and keys again, so finishing works once the cause is
    // gone. False when nothing was handed in (or the sitting is ending).
    bool handInOnce(const std::function<Sitting(const Sitting&)>& handIn,
                    const std::function<QWidget*(const Sitting&)>& finishedPage);

    // Called by a page with the sitting it opens. A new practice or daily
    // set (nothing answered yet) asks, once the page is first shown, about
    // each set the student left half-way, newest first: "Carry on" makes
    // that set the active one again and puts its player in this page's
    // place; "Throw it away" throws it away; closing the dialog keeps it, to
    // be asked about at the next new set. Either of the two goes on to the
    // next one.
    void opens(const Sitting& sitting);

    // The page that plays `resumed` in this page's place: the set left
    // half-way that the student carries on with. Each player chooses, as it
    // knows which pages it may open.
    virtual QWidget* playerFor(const Sitting& resumed) = 0;

    std::unique_ptr<QuestionRunner> runner_;

private:
    QCoro::Task<void> askAboutLeftSet();

    bool autofocused_ = false;
    bool newSet_ = false;
};

} // namespace qb
