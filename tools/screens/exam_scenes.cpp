// The exam room and the exam result page: a passage question with the
// calculator open, the submit dialog, the clock under five minutes, and the
// results of a past paper and of a UTME mock. The sittings are made from the
// installed questions, so any content the demo service offers will do.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

// Named, not anonymous: the scenes are compiled together in one unit.
namespace exam_scenes {

using qb::screens::ScreensContext;

qb::StudyApp& studyApp(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw qb::screens::SceneFailed("no student is signed in");
    return *app;
}

// An exam sitting over the first installed subjects, up to `perSection`
// questions of each in its own section; a subject with a passage question
// comes first, that question at the front. Mode "exam", skin "jamb".
qb::Sitting examSitting(qb::StudyApp& app, int sections, int perSection, qint64 secondsLeft, bool paper) {
    qb::QuestionBank& bank = *app.bank();
    QList<qb::SubjectInfo> subjects = app.subjects();
    std::optional<qint64> passage;
    for (int s = 0; s < subjects.size() && !passage; ++s)
        for (const qb::QuestionMeta& meta : bank.metas(QSet<qint64>{subjects[s].subjectId}))
            if (const auto q = bank.load(meta.id); q && q->passageBody && q->options.size() <= 4) {
                passage = meta.id;
                subjects.move(s, 0);
                break;
            }
    qb::Sitting sitting;
    sitting.id = qb::uuidV7(qb::Clock::system());
    sitting.mode = QStringLiteral("exam");
    sitting.skin = QStringLiteral("jamb");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    sitting.startedAt = now;
    sitting.deadlineAt = now.addSecs(secondsLeft);
    QList<qb::ExamSection> list;
    for (const qb::SubjectInfo& subject : subjects) {
        if (list.size() == sections) break;
        QList<qint64> ids;
        if (passage && list.isEmpty()) ids.append(*passage);
        for (const qb::QuestionMeta& meta : bank.metas(QSet<qint64>{subject.subjectId}))
            if (ids.size() < perSection && !ids.contains(meta.id)) ids.append(meta.id);
        if (ids.isEmpty()) continue;
        list.append(qb::ExamSection{subject.subjectId, subject.name, int(sitting.questionIds.size()), int(ids.size())});
        sitting.questionIds += ids;
    }
    if (list.isEmpty()) throw qb::screens::SceneFailed("no installed questions for an exam");
    sitting.title = paper ? QStringLiteral("JAMB ") + list.first().name + QStringLiteral(" 2019")
                          : QStringLiteral("UTME practice (JAMB-style)");
    sitting.criteria = qb::Json{{"sections", qb::ExamSection::listToJson(list)},
                                {"candidate_no", app.candidateNo().toStdString()}};
    if (paper) sitting.criteria["kind"] = "paper";
    else sitting.criteria["format"] = "short";
    return sitting;
}

QSize g_windowSize;

qb::JambExamScreen* openRoom(ScreensContext& c, const qb::Sitting& sitting) {
    g_windowSize = c.app().size();
    c.app().resize(1280, 800);
    studyApp(c).saveExam(sitting);
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    auto* room = new qb::JambExamScreen(sitting);
    (void)stack->push(room);
    c.waitFor([&] { return room->timerBox() != nullptr; }, QStringLiteral("the exam room"));
    c.pause(600);
    return room;
}

// Closes the room without handing in, and forgets the sitting.
void closeRoom(ScreensContext& c, qb::JambExamScreen* room) {
    QPointer<qb::JambExamScreen> alive(room);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
    if (auto* stack = qb::PageStack::of(room)) stack->pop();
    c.waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        QStringLiteral("the exam room to close"));
    qb::StudyApp& app = studyApp(c);
    if (const auto active = app.activeExam()) app.submitExam(*active);
    c.app().resize(g_windowSize);
}

void passageWithCalculator(ScreensContext& c) {
    auto* room = openRoom(c, examSitting(studyApp(c), 4, 10, 2 * 3600, false));
    auto* calculator = c.find<QAbstractButton>(QStringLiteral("calculatorButton"));
    if (!calculator) throw qb::screens::SceneFailed("no calculator button");
    QTest::mouseClick(calculator, Qt::LeftButton);
    c.waitFor([&] { return room->calculatorPanel() != nullptr; }, QStringLiteral("the calculator"));
    for (const char* key : {"1", "2", "×", "7"})
        if (auto* b = c.find<QAbstractButton>(QStringLiteral("key ") + QString::fromUtf8(key)))
            QTest::mouseClick(b, Qt::LeftButton);
    c.pause(300);
    c.save(QStringLiteral("exam-room-passage-calculator"));
    closeRoom(c, room);
}

// The room in Large text with an answer chosen and the calculator open,
// typed into from the keyboard, at both sizes.
void calculatorInLargeText(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("no student shell");
    qb::DeskPrefs& prefs = qb::PrefsScope::of(shell);
    const double before = prefs.textScale();
    prefs.update({.textScale = qb::DeskPrefs::kTextScaleMax});
    auto* room = openRoom(c, examSitting(studyApp(c), 4, 10, 2 * 3600, false));
    room->choose(QStringLiteral("D"));
    QTest::mouseClick(c.find<QAbstractButton>(QStringLiteral("calculatorButton")), Qt::LeftButton);
    c.waitFor([&] { return room->calculatorPanel() != nullptr; }, QStringLiteral("the calculator"));
    room->setFocus();
    QTest::keyClicks(room, QStringLiteral("77c12*7"));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("exam-room-calculator-large-text"));
    closeRoom(c, room);
    prefs.update({.textScale = before});
    c.pause(300);
}

void submitDialog(ScreensContext& c) {
    auto* room = openRoom(c, examSitting(studyApp(c), 4, 10, 2 * 3600, false));
    room->choose(QStringLiteral("A"));
    room->askSubmit();
    c.waitFor([&] { return c.find<QDialog>(QStringLiteral("submitDialog")) != nullptr; },
              QStringLiteral("the submit dialog"));
    c.pause(400);
    c.save(QStringLiteral("exam-room-submit-dialog"));
    closeRoom(c, room);
}

void redClock(ScreensContext& c) {
    auto* room = openRoom(c, examSitting(studyApp(c), 1, 10, 4 * 60 + 30, true));
    c.save(QStringLiteral("exam-room-red-clock"));
    closeRoom(c, room);
}

// Hands in a sitting with about two answers in three right and shows its
// result page.
void result(ScreensContext& c, bool paper, const QString& name) {
    qb::StudyApp& app = studyApp(c);
    qb::Sitting sitting = examSitting(app, paper ? 1 : 4, paper ? 20 : 10, 3600, paper);
    // Not the rooms' format: this mock is the first of its kind.
    if (!paper) sitting.criteria["format"] = "full";
    qb::QuestionBank& bank = *app.bank();
    for (int i = 0; i < sitting.questionIds.size(); ++i) {
        const auto q = bank.load(sitting.questionIds[i]);
        if (!q || q->options.isEmpty()) continue;
        const auto right = q->correctLabel();
        sitting.answerFor(q->id, q->contentVersion, qb::Clock::system()).chosenLabel =
            i % 3 == 2 || !right ? q->options.first().label : *right;
    }
    app.saveExam(sitting);
    app.submitExam(sitting);
    const qb::Sitting done = app.examResult(sitting.id).value_or(sitting);
    g_windowSize = c.app().size();
    c.app().resize(1280, 800);
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    auto* page = new qb::ExamResultPage(done);
    (void)stack->push(page);
    c.waitFor([&] { return page->dial() != nullptr; }, QStringLiteral("the result page"));
    c.pause(1600); // the dial grows for 1.2 s
    c.save(name);
    QPointer<qb::ExamResultPage> alive(page);
    stack->popUntilFirst();
    c.waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        QStringLiteral("the result page to close"));
    c.app().resize(g_windowSize);
}

} // namespace exam_scenes

QB_SCREEN_SCENE(875, "exam-room-passage-calculator", exam_scenes::passageWithCalculator);
QB_SCREEN_SCENE(876, "exam-room-submit-dialog", exam_scenes::submitDialog);
QB_SCREEN_SCENE(877, "exam-room-red-clock", exam_scenes::redClock);
QB_SCREEN_SCENE(878, "exam-room-calculator-large-text", exam_scenes::calculatorInLargeText);
QB_SCREEN_SCENE(878, "exam-result-paper", [](qb::screens::ScreensContext& c) { exam_scenes::result(c, true, QStringLiteral("exam-result-paper")); });
QB_SCREEN_SCENE(879, "exam-result-mock", [](qb::screens::ScreensContext& c) { exam_scenes::result(c, false, QStringLiteral("exam-result-mock")); });
