// The shared core's own UTME flow: the Exam Mode screen with a practice in
// progress, that practice handed in on the UTME result screen and its
// review, and the exam date prompt with its dialog and date picker.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"
#include "quillbrook_desktop/screens/exam/utme/exam_mode_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>

// Named, not anonymous: the scenes are compiled together in one unit.
namespace utme_scenes {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

using qb::screens::click;
using qb::screens::need;

qb::StudyApp& studyApp(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw SceneFailed("no student is signed in");
    return *app;
}

qb::PageStack& pages(ScreensContext& c) {
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw SceneFailed("no page stack");
    return *stack;
}

void push(ScreensContext& c, QWidget* page, const QString& what) {
    QPointer<QWidget> shown(page);
    (void)pages(c).push(page);
    c.waitFor([&] { return shown && shown->isVisible() && pages(c).transition() == nullptr; }, what);
    c.pause(1200);
}

void backToShell(ScreensContext& c) {
    qb::PageStack& stack = pages(c);
    stack.popUntilFirst();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack.depth() <= 1;
    }, QStringLiteral("the shell again"));
}

QDialog* dialogNamed(ScreensContext& c, const QString& name) {
    QDialog* found = nullptr;
    c.waitFor([&] {
        found = nullptr;
        for (QDialog* d : c.app().findChildren<QDialog*>(name))
            if (d->isVisible()) found = d;
        return found != nullptr;
    }, name);
    c.pause(500);
    return found;
}

void utmeFlow(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    qb::StudyApp& app = studyApp(c);
    // The paper the hall's scenes left running is handed in first, so the
    // practice in progress is a UTME one.
    if (const auto running = app.activeExam()) app.submitExam(*running);
    QList<qint64> subjects;
    for (const qb::SubjectInfo& s : app.utme().choices())
        if (subjects.size() < 3) subjects.append(s.subjectId);
    qb::Sitting mock = app.startUtme(subjects, QStringLiteral("short"));
    c.pause(300);

    push(c, new qb::ExamModeScreen, QStringLiteral("the Exam Mode screen"));
    c.save(QStringLiteral("exam-mode-running"));
    backToShell(c);

    // The practice answered in part (every third one wrong) and handed in.
    qb::QuestionBank& bank = *app.bank();
    for (int i = 0; i < mock.questionIds.size(); ++i) {
        if (i % 5 == 4) continue; // skipped
        const auto q = bank.load(mock.questionIds[i]);
        if (!q || q->options.isEmpty()) continue;
        const auto right = q->correctLabel();
        mock.answerFor(q->id, q->contentVersion, qb::Clock::system()).chosenLabel =
            i % 3 == 2 || !right ? q->options.first().label : *right;
    }
    app.saveExam(mock);
    app.submitExam(mock);
    const qb::Sitting done = app.examResult(mock.id).value_or(mock);
    auto* result = new qb::ExamResultScreen(done);
    push(c, result, QStringLiteral("the UTME result"));
    c.save(QStringLiteral("utme-result"));
    click(c, need(result, QStringLiteral("reviewButton")));
    c.waitFor([&] { return c.find<qb::ReviewScreen>() && pages(c).transition() == nullptr; }, QStringLiteral("the review"));
    c.pause(900);
    c.save(QStringLiteral("utme-review"));
    backToShell(c);
}

void datePrompt(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto* prompt = new qb::ExamDatePrompt;
    auto* page = new qb::PageBody({prompt});
    page->setObjectName(QStringLiteral("datePromptPage"));
    push(c, page, QStringLiteral("the exam date prompt"));
    c.save(QStringLiteral("exam-date-prompt"));
    click(c, need(prompt, QStringLiteral("setExamDate")));
    auto* dialog = qobject_cast<qb::ExamDateDialog*>(dialogNamed(c, QStringLiteral("examDateDialog")));
    if (!dialog) throw SceneFailed("no exam date dialog");
    click(c, need(dialog, QStringLiteral("body:WAEC")));
    dialog->pickDate(dialog->firstDate().addDays(120));
    c.pause(400);
    c.save(QStringLiteral("exam-date-dialog"));
    click(c, need(dialog, QStringLiteral("dateButton")));
    QDialog* picker = dialogNamed(c, QStringLiteral("examDatePicker"));
    c.save(QStringLiteral("exam-date-picker"));
    click(c, need(picker, QStringLiteral("pickerCancel")));
    click(c, need(dialog, QStringLiteral("notNow")));
    backToShell(c);
}

} // namespace utme_scenes

QB_SCREEN_SCENE(888, "utme-flow", utme_scenes::utmeFlow);
QB_SCREEN_SCENE(889, "exam-date-prompt", utme_scenes::datePrompt);
