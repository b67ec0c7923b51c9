// The School Tests section as a student meets it: each tab, a released
// result, the confirmation before the sealed class test, the paper opened,
// answered and handed in, the handed-in page and the test under "Done"; then
// the card that signs the account in on the school's exam server.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/exam_server/at_school_chip.h"
#include "quillbrook_desktop/exam_server/server_sign_in_card.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/paper_exam_session.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_exam_server.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Named, not anonymous: the scenes are compiled together in one unit.
namespace school_scenes {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

qb::StudyApp& studyApp(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw SceneFailed("no student is signed in");
    return *app;
}

qb::SchoolTestsPage& showPage(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(qb::Section::school);
    c.waitFor([&] { return c.find<qb::SchoolTestsPage>() && c.find<qb::SchoolTestsPage>()->isVisible(); },
              QStringLiteral("the School Tests page"));
    c.pause(600);
    return *c.find<qb::SchoolTestsPage>();
}

void press(ScreensContext& c, QWidget* widget, const QString& what) {
    if (!widget) throw SceneFailed(("no " + what).toStdString());
    QTest::mouseClick(widget, Qt::LeftButton);
    c.pause(500);
}

void chooseTab(ScreensContext& c, qb::SchoolTestsPage& page, const char* key) {
    press(c, page.findChild<QAbstractButton*>(QStringLiteral("tab-") + QLatin1String(key)), QStringLiteral("tab"));
}

QDialog* dialogNamed(ScreensContext& c, const QString& name) {
    QDialog* found = nullptr;
    c.waitFor([&] {
        for (QDialog* d : c.app().findChildren<QDialog*>(name))
            if (d->isVisible()) found = d;
        return found != nullptr;
    }, name);
    c.pause(400);
    return found;
}

void backToShell(ScreensContext& c) {
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw SceneFailed("no page stack");
    stack->popUntilFirst();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() <= 1;
    }, QStringLiteral("the shell again"));
}

void schoolTests(ScreensContext& c) {
    qb::StudyApp& app = studyApp(c);
    c.resizeWindow(ScreensContext::kWide);
    qb::spawn(app.syncSchool(), "school sync");
    c.waitFor([&] { return app.school().results().size() >= 1; }, QStringLiteral("the demo school's result"));

    qb::SchoolTestsPage* page = &showPage(c);
    c.saveBothSizes(QStringLiteral("school-tests-open"));
    chooseTab(c, *page, "soon");
    c.save(QStringLiteral("school-tests-coming"));
    chooseTab(c, *page, "done");
    c.save(QStringLiteral("school-tests-done"));

    // The released result.
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("tabContent"));
    press(c, content->findChild<qb::HoverLift*>(QStringLiteral("doneRow")), QStringLiteral("result row"));
    c.waitFor([&] { return c.find<qb::SchoolResultPage>() && c.find<qb::SchoolResultPage>()->isVisible(); },
              QStringLiteral("the result page"));
    c.pause(500);
    c.save(QStringLiteral("school-result"));
    backToShell(c);

    // The sealed class test: confirm, its paper opens, answer, hand in.
    chooseTab(c, *page, "open");
    press(c, page->findChild<QAbstractButton*>(QStringLiteral("heroStart")), QStringLiteral("open test card"));
    QDialog* confirm = dialogNamed(c, QStringLiteral("startDialog"));
    c.save(QStringLiteral("school-start-confirm"));
    press(c, confirm->findChild<QPushButton*>(QStringLiteral("startYes")), QStringLiteral("start button"));
    c.waitFor([&] { return c.find<qb::PaperExamPage>() && c.find<qb::PaperExamPage>()->session(); },
              QStringLiteral("the class test's paper"), 60000);
    qb::PaperExamPage* paper = c.find<qb::PaperExamPage>();
    paper->session()->choose(QStringLiteral("A"));
    c.pause(600);
    paper->askSubmit();
    dialogNamed(c, QStringLiteral("handInDialog"))->accept();
    c.waitFor([&] { return c.find<qb::SchoolHandedInPage>() && c.find<qb::SchoolHandedInPage>()->isVisible(); },
              QStringLiteral("the handed-in page"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("school-handed-in"));
    press(c, c.find<qb::SchoolHandedInPage>()->findChild<QAbstractButton*>(QStringLiteral("backToSchoolTests")),
          QStringLiteral("back button"));
    page = c.find<qb::SchoolTestsPage>();
    chooseTab(c, *page, "done");
    c.save(QStringLiteral("school-tests-done-handed-in"));
    chooseTab(c, *page, "open");
}

void serverSignInCard(ScreensContext& c) {
    qb::AccountManager& accounts = c.accounts();
    qb::test::FakeExamServer& exam = c.demo().examServer();
    // The exam server does not know the student's password yet, so the
    // background sign-in fails and the card asks for it.
    exam.route("POST", qb::test::FakeExamServer::apiPath(QStringLiteral("/login")),
               qb::test::FakeExamServer::Reply{401, R"({"error":"bad_login","message":"That is not your password."})", {}});
    bool checked = false;
    std::optional<qb::ExamServer> server;
    qb::spawn([](qb::AccountManager& a, QString url, std::optional<qb::ExamServer>& out, bool& done) -> QCoro::Task<void> {
        out = co_await a.checkExamServer(url);
        co_await a.linkExamServer(*out);
        done = true;
    }(accounts, c.demo().examServerUrl(), server, checked), "link the exam server");
    c.waitFor([&] { return checked; }, QStringLiteral("the exam server linked"));
    c.waitFor([&] { return c.find<qb::ServerSignInCard>() && c.find<qb::ServerSignInCard>()->isVisible(); },
              QStringLiteral("the sign-in card"), 60000);
    // The top bar says the computer is at school.
    c.waitFor([&] { return c.find<qb::AtSchoolChip>() && c.find<qb::AtSchoolChip>()->isVisible(); },
              QStringLiteral("the At school chip"));
    c.pause(800);
    c.save(QStringLiteral("server-sign-in-card"));
    auto* card = c.find<qb::ServerSignInCard>();
    card->passwordField()->setText(QStringLiteral("not-it"));
    press(c, card->connectButton(), QStringLiteral("connect button"));
    c.waitFor([&] { return !card->busy(); }, QStringLiteral("the refusal"));
    c.pause(400);
    c.save(QStringLiteral("server-sign-in-card-refused"));

    // The later scenes take their tests from the online service.
    bool unlinked = false;
    qb::spawn([](qb::AccountManager& a, bool& done) -> QCoro::Task<void> {
        co_await a.unlinkExamServer();
        done = true;
    }(accounts, unlinked), "unlink");
    c.waitFor([&] { return unlinked; }, QStringLiteral("the exam server unlinked"));
    // A school sync through the service, so nothing of the link is still under way.
    bool synced = false;
    qb::spawn([](qb::StudyApp& app, bool& done) -> QCoro::Task<void> {
        co_await app.syncSchool();
        done = true;
    }(studyApp(c), synced), "school sync");
    c.waitFor([&] { return synced; }, QStringLiteral("a school sync through the service"), 60000);
    c.pause(500);
}

} // namespace school_scenes

QB_SCREEN_SCENE(600, "school-tests", school_scenes::schoolTests);
QB_SCREEN_SCENE(610, "server-sign-in-card", school_scenes::serverSignInCard);
