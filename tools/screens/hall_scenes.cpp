// The exam hall and the road of a UTME mock: the hall, a paper's
// confirmation with the partial-paper warning, the set-up page, both states
// of the ready screen, then the mock started, answered, handed in and left
// from its result; and a WAEC paper sat on the paper exam page.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/hall/exam_hall_page.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>

// Named, not anonymous: the scenes are compiled together in one unit.
namespace hall_scenes {

using qb::screens::ScreensContext;
using qb::screens::SceneFailed;

using qb::screens::click;
using qb::screens::need;

qb::ExamHallPage& hall(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(qb::Section::exam);
    c.waitFor([&] { return c.find<qb::ExamHallPage>() && c.find<qb::ExamHallPage>()->isVisible(); },
              QStringLiteral("the exam hall"));
    c.pause(900);
    return *c.find<qb::ExamHallPage>();
}

void backToShell(ScreensContext& c) {
    auto* stack = c.find<qb::PageStack>();
    stack->popUntilFirst();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() <= 1;
    }, QStringLiteral("the shell again"));
}

QDialog* dialogNamed(ScreensContext& c, const QString& name) {
    QDialog* found = nullptr;
    c.waitFor([&] {
        for (QDialog* d : c.app().findChildren<QDialog*>(name))
            if (d->isVisible()) found = d;
        return found != nullptr;
    }, name);
    c.pause(500);
    return found;
}

void hallScene(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    hall(c);
    c.saveBothSizes(QStringLiteral("exam-hall"));
}

// The demo's student as a junior one for a moment: the same sign-in (its
// token) with another class level, then back.
void signInAsLevel(ScreensContext& c, const QString& level) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app || !app->student() || !app->api().token()) throw SceneFailed("no student is signed in");
    qb::Json student = app->student()->toJson();
    student["class_level"] = level.toStdString();
    qb::spawn(app->acceptLogin(qb::Json{{"token", app->api().token()->toStdString()}, {"student", student}}),
              "class level");
    c.waitFor([&] { return app->student() && app->student()->classLevel == level; }, QStringLiteral("the class level"));
    c.pause(600);
}

void juniorHall(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    signInAsLevel(c, QStringLiteral("JSS2"));
    hall(c);
    c.save(QStringLiteral("exam-hall-junior"));
    signInAsLevel(c, QStringLiteral("SS3"));
}

void paperConfirmation(ScreensContext& c) {
    qb::ExamHallPage& page = hall(c);
    qb::PapersCard* card = page.card(QStringLiteral("WAEC"));
    if (!card || !card->shownPaper()) throw SceneFailed("no WAEC paper on the hall");
    // The subject's other papers as if they were whole ones three times the
    // size, so this one shows the partial-paper warning.
    qb::PaperInfo bigger = *card->shownPaper();
    bigger.questionCount *= 3;
    qb::spawn(qb::confirmPaper(card, *card->shownSubject(), *card->shownPaper(), {*card->shownPaper(), bigger, bigger}),
              "paper confirmation");
    QDialog* dialog = dialogNamed(c, QStringLiteral("paperDialog"));
    c.save(QStringLiteral("exam-hall-paper-confirmation"));
    click(c, need(dialog, QStringLiteral("notNow")));
}

void utmeRoad(ScreensContext& c) {
    qb::ExamHallPage& page = hall(c);
    click(c, need(&page, QStringLiteral("setUpUtme")));
    c.waitFor([&] { return c.find<qb::UtmeSetupPage>() != nullptr; }, QStringLiteral("the UTME set-up page"));
    auto* setup = c.find<qb::UtmeSetupPage>();
    c.pause(600);
    click(c, need<QWidget>(setup, QStringLiteral("formatTile:short")));
    // Each tap builds the tiles again: find them by name every time.
    QStringList names;
    for (QWidget* tile : setup->findChildren<QWidget*>())
        if (tile->objectName().startsWith(QStringLiteral("subjectTile:")) && names.size() < 3)
            names.append(tile->objectName());
    for (const QString& name : names) click(c, need<QWidget>(setup, name));
    c.saveBothSizes(QStringLiteral("utme-setup"));
    click(c, need(setup, QStringLiteral("continueButton")));
    c.waitFor([&] { return c.find<qb::JambReadyScreen>() != nullptr; }, QStringLiteral("the ready screen"));
    c.pause(700);
    auto* ready = c.find<qb::JambReadyScreen>();
    c.save(QStringLiteral("jamb-ready-details"));
    click(c, need(ready, QStringLiteral("yesContinue")));
    c.save(QStringLiteral("jamb-ready-instructions"));
    click(c, need(ready, QStringLiteral("startExam")));
    c.waitFor([&] { return c.find<qb::JambExamScreen>() != nullptr; }, QStringLiteral("the exam room"));
    c.pause(900);
    auto* room = c.find<qb::JambExamScreen>();
    room->choose(QStringLiteral("A"));
    room->show(1);
    room->choose(QStringLiteral("B"));
    c.pause(300);
    room->submit();
    c.waitFor([&] { return c.find<qb::ExamResultPage>() != nullptr; }, QStringLiteral("the result"));
    auto* pages = c.find<qb::PageStack>();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages->transition() == nullptr && !c.find<qb::JambExamScreen>();
    }, QStringLiteral("the room gone"));
    c.pause(1500);
    c.save(QStringLiteral("utme-handed-in"));
    click(c, need(c.find<qb::ExamResultPage>(), QStringLiteral("backToMenu")));
    auto* stack = c.find<qb::PageStack>();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() <= 1;
    }, QStringLiteral("the shell after the result"));
}

void waecPaper(ScreensContext& c) {
    qb::ExamHallPage& page = hall(c);
    qb::PapersCard* card = page.card(QStringLiteral("WAEC"));
    if (!card) throw SceneFailed("no WAEC card");
    click(c, need(card, QStringLiteral("sitPaper")));
    QDialog* dialog = dialogNamed(c, QStringLiteral("paperDialog"));
    click(c, need(dialog, QStringLiteral("startExam")));
    c.waitFor([&] { return c.find<qb::PaperExamPage>() != nullptr; }, QStringLiteral("the paper exam page"));
    c.pause(1200);
    c.save(QStringLiteral("exam-hall-waec-paper"));
    backToShell(c);
    // The paper keeps running: the hall offers to carry it on.
    hall(c);
    c.save(QStringLiteral("exam-hall-running"));
}

} // namespace hall_scenes

QB_SCREEN_SCENE(883, "exam-hall", hall_scenes::hallScene);
QB_SCREEN_SCENE(884, "exam-hall-junior", hall_scenes::juniorHall);
QB_SCREEN_SCENE(885, "exam-hall-paper-confirmation", hall_scenes::paperConfirmation);
QB_SCREEN_SCENE(886, "utme-road", hall_scenes::utmeRoad);
QB_SCREEN_SCENE(887, "exam-hall-waec-paper", hall_scenes::waecPaper);
