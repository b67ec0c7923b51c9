#include "../accounts/accounts_env.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/trusted_roots.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/main/teacher_scope.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook_desktop/teacher/teacher_app.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/splash_screen.h"
#include "testkit/fake_notifications.h"
#include "testkit/teacher_records.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::AccountsEnv;

// Ends the splash when the test says so.
class FakeSplashTimer : public SplashTimer {
public:
    struct State {
        int ms = -1;
        std::function<void()> fire;
        bool cancelled = false;
    };
    explicit FakeSplashTimer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void start(int ms, std::function<void()> fire) override {
        state_->ms = ms;
        state_->fire = std::move(fire);
    }
    void cancel() override { state_->cancelled = true; }

private:
    std::shared_ptr<State> state_;
};

class DeskAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void TearDown() override {
        delete app;
        app = nullptr;
        ReminderClock::setLibrary(nullptr);
    }

    void make(AccountManager& accounts) {
        manager = &accounts;
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        app = new DeskApp(accounts, *prefs, DeskApp::kSplashMs, std::make_unique<FakeSplashTimer>(splash), env.clock);
        app->resize(1280, 800);
        app->show();
        settle();
    }

    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void endSplash() {
        ASSERT_TRUE(splash->fire);
        splash->fire();
        settle();
    }
    void start() {
        test::runTask(app->startAccounts());
        settle();
    }
    // Signs Ada in through the sign-in page on screen; true once her shell shows.
    bool signInAsAda() {
        auto* page = qobject_cast<SignInPage*>(app->screen());
        if (!page) return false;
        page->loginField()->setText(QStringLiteral("ada"));
        page->passwordField()->setText(QStringLiteral("secret"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("signIn")), Qt::LeftButton);
        return test::waitUntil([&] { return app->screenKey() == "student"; }, 60000);
    }

    AccountsEnv env;
    AccountManager* manager = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    std::shared_ptr<FakeSplashTimer::State> splash = std::make_shared<FakeSplashTimer::State>();
    DeskApp* app = nullptr;
};

TEST_F(DeskAppTest, TheSplashStaysAtLeastItsTimeAndWhileLoadingWithoutTheOverlay) {
    make(env.make());
    EXPECT_EQ(splash->ms, 1800);
    EXPECT_EQ(app->screenKey(), "loading");
    EXPECT_NE(qobject_cast<SplashScreen*>(app->screen()), nullptr);
    EXPECT_TRUE(app->overlay()->isHidden());

    // The manager is ready at once; the splash still has its time to run.
    start();
    ASSERT_EQ(manager->state(), AccountState::signedOut);
    EXPECT_EQ(app->screenKey(), "loading");
    EXPECT_TRUE(app->overlay()->isHidden());

    endSplash();
    EXPECT_EQ(app->screenKey(), "signed-out");
    EXPECT_NE(qobject_cast<SignInPage*>(app->screen()), nullptr);
    EXPECT_FALSE(app->overlay()->isHidden());
    // The splash fades out over the sign-in page, and the fade ends.
    EXPECT_TRUE(test::waitUntil([&] { return !app->crossFading(); }, 3000));
}

TEST_F(DeskAppTest, ASlowStartKeepsTheSplashUntilTheManagerIsReady) {
    make(env.make());
    endSplash();
    EXPECT_EQ(app->screenKey(), "loading") << "the manager has not started";
    start();
    EXPECT_EQ(app->screenKey(), "signed-out");
}

TEST_F(DeskAppTest, SigningInMakesAFreshFrameAndSigningOutReturnsToTheSignInPage) {
    auto notifications = std::make_unique<test::FakeLocalNotifications>(env.clock);
    test::FakeLocalNotifications* library = notifications.get();
    ReminderClock::setLibrary(std::move(notifications));
    make(env.make());
    start();
    endSplash();
    PageStack* signedOutFrame = app->pageStack();
    const int generation = manager->generation();

    ASSERT_TRUE(signInAsAda());
    EXPECT_EQ(manager->generation(), generation + 1);
    EXPECT_NE(app->pageStack(), signedOutFrame) << "a new session gets a new frame";
    // The shell stands inside the assistant's host, which hands its
    // controller down and answers the shell's Ctrl+J.
    auto* host = qobject_cast<TesselHost*>(app->screen());
    ASSERT_NE(host, nullptr);
    auto* shell = qobject_cast<Shell*>(host->child());
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(host->ui(), nullptr);
    EXPECT_EQ(TesselScope::maybeRead(shell), host->ui());
    EXPECT_EQ(TesselUi::active(), host->ui());
    EXPECT_FALSE(app->overlay()->isHidden());
    settle();
    shell->sidebar()->setFocus();
    QTest::keyClick(shell->sidebar(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(host->ui()->open());
    host->toggle();
    EXPECT_FALSE(host->ui()->open());
    EXPECT_TRUE(shell->topBar()->title().startsWith("Good morning")) << shell->topBar()->title().toStdString();

    // The session's reminder clock planned its ids.
    ASSERT_TRUE(test::waitUntil([&] { return library->cancels.size() == ReminderClock::kIds; }));

    PageStack* studentFrame = app->pageStack();
    QTest::mouseClick(shell->sidebar()->person()->signOutButton(), Qt::LeftButton);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        dialog = app->findChild<QDialog*>(QStringLiteral("signOutDialog"));
        return dialog && dialog->isVisible();
    }));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmSignOut")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    EXPECT_NE(qobject_cast<SignInPage*>(app->screen()), nullptr);
    EXPECT_EQ(manager->generation(), generation + 1) << "signing out does not raise the generation";
    EXPECT_EQ(app->pageStack(), studentFrame);
    // Signing out takes the account's reminders off the computer.
    EXPECT_TRUE(test::waitUntil([&] { return library->cancels.size() == 2 * ReminderClock::kIds; }));
}

TEST_F(DeskAppTest, TheStudentsSearchOpensAToolAloneAndLessonsOpenToolsInTheirHost) {
    make(env.make());
    start();
    endSplash();
    ASSERT_TRUE(signInAsAda());
    auto* shell = app->findChild<Shell*>();
    ASSERT_NE(shell, nullptr);
    settle();

    shell->openSearch();
    settle();
    QTest::keyClicks(shell->searchView()->field(), QStringLiteral("molar mass"));
    settle();
    const auto rows = shell->searchView()->rows();
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(rows[0].kind, SearchRow::Kind::tool);
    EXPECT_EQ(rows[0].title, "Molar mass and moles");
    const int depth = app->pageStack()->depth();
    QTest::mouseClick(shell->searchView()->rowWidget(0), Qt::LeftButton);
    settle();
    // The tool's own view on a page of its own, with no host around it.
    QWidget* top = app->pageStack()->top();
    ASSERT_EQ(app->pageStack()->depth(), depth + 1);
    EXPECT_EQ(qobject_cast<ToolHost*>(top), nullptr);
    EXPECT_EQ(top->findChild<ToolHost*>(), nullptr);
    std::unique_ptr<QWidget> made(findTool(QStringLiteral("molar"))->build());
    EXPECT_STREQ(top->metaObject()->className(), made->metaObject()->className());
    app->pageStack()->pop();
    settle();

    // A lesson's link to a tool opens it in its host, by the catalogue's ids.
    const QList<LessonPage::Tool>& offered = LessonPage::tools();
    ASSERT_EQ(offered.size(), tools().size());
    for (qsizetype i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i].id, tools()[i].id);
        EXPECT_EQ(offered[i].title, tools()[i].title);
    }
    std::unique_ptr<QWidget> opened(offered[15].route());
    auto* host = qobject_cast<ToolHost*>(opened.get());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->toolId(), offered[15].id);
    LessonPage::setTools({});
}

TEST_F(DeskAppTest, AStudentSessionWithoutItsServiceTokenShowsTheSignInPage) {
    // The single-user layout reopens at start as a student with no token.
    QDir().mkpath(env.base);
    const QByteArray deviceKey = test::runTask(SecretValues::bytesOnce(env.keystore, QStringLiteral("db_key"), 32));
    SqliteSetup::ensure();
    {
        AppDb db(QDir(env.base).filePath("app.db"), deviceKey);
        db.putJson(QStringLiteral("student"), Json{{"id", 41}, {"name", "Ada Obi"}, {"class_level", "SS2"}});
        db.close();
    }
    make(env.make());
    start();
    endSplash();
    ASSERT_EQ(manager->state(), AccountState::student);
    ASSERT_EQ(manager->studyApp()->phase(), Phase::signedOut);
    const int generation = manager->generation();
    EXPECT_EQ(app->screenKey(), "signed-out");
    EXPECT_NE(qobject_cast<SignInPage*>(app->screen()), nullptr);

    // Signing in through the service opens the account afresh, into the shell.
    ASSERT_TRUE(signInAsAda());
    EXPECT_EQ(manager->generation(), generation + 1);
}

TEST_F(DeskAppTest, AFailedStartShowsItsSentenceAndCanBeTriedAgain) {
    // The data folder cannot be made: a file stands in its place.
    QDir().mkpath(QFileInfo(env.base).path());
    QFile blocker(env.base);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    make(env.make());
    endSplash();
    start();
    ASSERT_EQ(manager->state(), AccountState::loading);
    ASSERT_EQ(app->screenKey(), "failed");
    ASSERT_TRUE(app->startFailure().has_value());
    EXPECT_EQ(app->screen()->findChild<QLabel*>(QStringLiteral("startFailure"))->text(), *app->startFailure());
    EXPECT_FALSE(app->startFailure()->isEmpty());

    ASSERT_TRUE(QFile::remove(env.base));
    QTest::mouseClick(app->screen()->findChild<QPushButton*>(QStringLiteral("tryAgain")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    EXPECT_EQ(manager->state(), AccountState::signedOut);
}

TEST_F(DeskAppTest, ATeacherGetsTheTeacherScreen) {
    Json reply = env.routes->loginReply();
    reply["account"] = AccountsEnv::staffAccount();
    reply.erase("student");
    env.service.addAccount(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), reply);
    make(env.make());
    start();
    endSplash();
    test::runTask(manager->signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), false));
    ASSERT_EQ(manager->state(), AccountState::teacher);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "teacher"; }));
    // The teacher window inside the assistant's host.
    EXPECT_EQ(app->screen()->objectName(), "TeacherHost");
    auto* host = qobject_cast<TesselHost*>(app->screen());
    ASSERT_NE(host, nullptr);
    auto* shell = qobject_cast<TeacherShell*>(host->child());
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(host->ui(), nullptr);
    settle();
    shell->sidebar()->setFocus();
    QTest::keyClick(shell->sidebar(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(host->ui()->open());
    QTest::keyClick(shell->sidebar(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(host->ui()->open());
    EXPECT_FALSE(app->overlay()->isHidden());
    // The teacher's screens find the teacher's session; no student's is there.
    EXPECT_EQ(TeacherScope::maybeRead(app->screen()), manager->teacherApp());
    EXPECT_NE(manager->teacherApp(), nullptr);
    EXPECT_EQ(AppScope::maybeRead(app->screen()), nullptr);

    // Signing out names the teacher's records that wait in teacher.db.
    TeacherDb* db = manager->teacherApp()->db();
    ASSERT_NE(db, nullptr);
    TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
    db->editQuestion(question);
    db->setMark(QStringLiteral("h-1-a1"), 2, std::nullopt, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(manager->teacherApp()->pendingCount(), 2);
    // ...and the score sheet still to go to Scoreloft.
    ScoreDraft draft = test::scoreDraft();
    draft.setRow("t1", "s1", test::normalRow("40"));
    db->saveScoreDraft(draft);
    spawn(confirmSignOut(app->screen()), "sign-out");
    QDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        dialog = app->findChild<QDialog*>(QStringLiteral("signOutDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("signOutText"))->text(), signOutText(2, 1));
    QPointer<QDialog> shown = dialog;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("staySignedIn")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_EQ(manager->state(), AccountState::teacher);

    // The exam-server dialog tells a teacher what linking gives her.
    spawn(showExamServerDialog(app->screen()), "exam server");
    ExamServerDialog* server = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        server = app->findChild<ExamServerDialog*>();
        return server && server->isVisible();
    }));
    QStringList said;
    for (auto* label : server->findChildren<QLabel*>()) said << label->text();
    EXPECT_TRUE(said.contains(ExamServerDialog::introText(true))) << said.join(" | ").toStdString();
    EXPECT_FALSE(said.contains(ExamServerDialog::introText(false)));
    QTest::mouseClick(server->findChild<QPushButton*>(QStringLiteral("closeExamServerDialog")), Qt::LeftButton);
}

TEST_F(DeskAppTest, PagesPushedOnTheFrameFadeForwardsOnlyWithMotion) {
    PlatformMotion& platform = PlatformMotion::instance();
    const bool before = platform.disableAnimations();
    platform.setDisableAnimations(false);
    make(env.make());
    start();
    endSplash();
    EXPECT_EQ(TeacherScope::maybeRead(app->screen()), nullptr);
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        prefs->update({.animations = motion});
        settle();
        (void)app->pageStack()->push(new QLabel(QStringLiteral("pushed")));
        EXPECT_EQ(app->pageStack()->transition() != nullptr, motion);
        if (QAbstractAnimation* fade = app->pageStack()->transition()) fade->setCurrentTime(fade->totalDuration());
        app->pageStack()->pop();
        settle();
    }
    platform.setDisableAnimations(before);
}

// ---- Start-up --------------------------------------------------------------------

TEST(StartupTest, StepsRunInOrderWithTheRootsBeforeTheFirstRequest) {
    AccountsEnv env;
    const StartupSteps program = StartupSteps::program();
    QStringList log;
    StartupSteps steps = program;
    steps.trustRoots = [&] { log << "roots"; program.trustRoots(); };
    steps.setClientTag = [&] { log << "tag"; program.setClientTag(); };
    steps.sealChannel = [&] { log << "channel"; program.sealChannel(); };
    steps.ensureSqlite = [&] { log << "sqlite"; program.ensureSqlite(); };
    steps.fontLicences = [&] { log << "licences"; };
    JambExamScreen::resultScreen() = nullptr;
    steps.examResultScreen = [&] { log << "result page"; program.examResultScreen(); };
    steps.dataFolder = [&] { log << "folder"; return env.base; };
    steps.keystore = [&]() -> std::unique_ptr<Secrets> {
        log << "keystore";
        return std::make_unique<test::MemorySecrets>();
    };
    steps.accounts = [&](const QString& folder, Secrets& keystore) {
        log << "accounts";
        // Everything the manager's first request and first database need is
        // in place before it exists.
        const auto trusted = QSslConfiguration::defaultConfiguration().caCertificates();
        EXPECT_TRUE(trusted.contains(quillbrookRoots().first()));
        EXPECT_EQ(ApiClient::appTag(), "windows 0.9.43");
        EXPECT_NE(ApiClient::sealedChannel(), nullptr);
        AccountManagerOptions options;
        options.serviceUrl = env.serviceUrl();
        options.clock = &env.clock;
        return std::make_unique<AccountManager>(folder, keystore, AccountsEnv::signingKey(), options);
    };
    steps.updater = [&](AccountManager& accounts) {
        log << "updater";
        auto updater = program.updater(accounts);
        updater->setServiceBase(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
        return updater;
    };
    steps.prefs = [&](const QString& folder) {
        log << "prefs";
        return DeskPrefs::load(folder);
    };
    StartedApp started = startApplication(steps, 0);
    EXPECT_EQ(log, (QStringList{"roots", "tag", "channel", "sqlite", "licences", "result page", "folder", "keystore", "accounts", "updater", "prefs"}));
    ASSERT_NE(started.updater, nullptr);
    EXPECT_TRUE(started.updater->timerRunning()) << "started at once";
    EXPECT_EQ(UpdateScope::maybeRead(started.view), started.updater.get());
    ASSERT_NE(started.view, nullptr);
    ASSERT_TRUE(JambExamScreen::resultScreen());
    Sitting handedIn;
    handedIn.id = QStringLiteral("exam-1");
    std::unique_ptr<QWidget> resultPage(JambExamScreen::resultScreen()(handedIn));
    EXPECT_NE(qobject_cast<ExamResultPage*>(resultPage.get()), nullptr);
    EXPECT_EQ(started.view->windowTitle(), "Quillbrook");
    ASSERT_TRUE(test::waitUntil([&] { return started.accounts->state() == AccountState::signedOut; }))
        << "the manager starts once the view is up";
    EXPECT_EQ(started.accounts->baseDir(), env.base);
    delete started.view;
    ApiClient::setSealedChannel(nullptr);
}

} // namespace
} // namespace qb
