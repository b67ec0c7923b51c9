#include "../accounts/accounts_env.h"
#include "../../host/fake_window_platform.h"

#include "host/host_window.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"
#include "quillbrook_desktop/screens/settings/settings_page.h"
#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_tool.h"
#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/units_tool.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "testkit/fake_exam_server.h"
#include "testkit/painter_warnings.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/trusted_roots.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/crypto/keystore_secrets.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/crypto/timed_secrets.h"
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
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/update/update_card.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/splash_screen.h"
#include "quillbrook/core/desktop/app_window.h"
#include "testkit/fake_notifications.h"
#include "testkit/fake_release.h"
#include "testkit/faults.h"
#include "testkit/manual_tickers.h"
#include "testkit/teacher_records.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QSslConfiguration>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;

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
        if (window) window.reset();  // takes the root view with it
        else delete app;
        app = nullptr;
        ReminderClock::setLibrary(nullptr);
    }

    // As the program runs it: the root view inside the host's own window,
    // which sits above it.
    void makeInHostWindow(AccountManager& accounts) {
        manager = &accounts;
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        window = std::make_unique<host::HostWindow>(platform);
        app = new DeskApp(accounts, *prefs, DeskApp::kSplashMs, std::make_unique<FakeSplashTimer>(splash), env.clock);
        window->setContent(app);
        window->resize(1280, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void make(AccountManager& accounts) {
        manager = &accounts;
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        app = new DeskApp(accounts, *prefs, DeskApp::kSplashMs, std::make_unique<FakeSplashTimer>(splash), env.clock);
        app->resize(1280, 800);
        app->show();
        settle();
    }

    // Signs Mrs Bello, a teacher the service knows, in; true once the
    // teacher's screen shows.
    bool signInAsTeacher() {
        Json reply = env.routes->loginReply();
        reply["account"] = AccountsEnv::staffAccount();
        reply.erase("student");
        env.service.addAccount(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), reply);
        test::runTask(manager->signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), false));
        return manager->state() == AccountState::teacher
               && test::waitUntil([&] { return app->screenKey() == "teacher"; });
    }

    // Ada signed in under the host's window: her shell, or null.
    Shell* adaInHostWindow() {
        makeInHostWindow(env.make());
        start();
        endSplash();
        return signInAsAda() ? app->findChild<Shell*>() : nullptr;
    }

    // Mrs Bello signed in under the host's window: her shell, or null.
    TeacherShell* teacherInHostWindow() {
        makeInHostWindow(env.make());
        start();
        endSplash();
        return signInAsTeacher() ? app->findChild<TeacherShell*>() : nullptr;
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

    // The text of the sign-in page's notice of why the last sign-out
    // happened; empty when it does not show.
    QString reasonShown() const {
        const QWidget* reason = app->screen()->findChild<QWidget*>(QStringLiteral("reason"));
        if (!reason || !reason->isVisible()) return {};
        QStringList texts;
        for (const QLabel* label : reason->findChildren<QLabel*>()) texts << label->text();
        return texts.join(' ');
    }

    host::test::FakeWindowPlatform platform;
    std::unique_ptr<host::HostWindow> window;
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

    // A file chosen in the session: the next chooser opens in its folder.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QFile picked(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
    picked.close();
    auto chosen = std::make_shared<std::optional<QString>>();
    spawn([](QWidget* from, std::shared_ptr<std::optional<QString>> out) -> QCoro::Task<void> {
        // Made before the co_await: GCC 12 destroys an aggregate made in one twice.
        FileChoice choice{.title = QStringLiteral("Choose a file")};
        *out = co_await FileChooser::choose(from, std::move(choice));
    }(shell, chosen));
    QFileDialog* chooser = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        chooser = app->window()->findChild<QFileDialog*>();
        return chooser && chooser->isVisible();
    }));
    // Typed into its name field, as the user would.
    chooser->setDirectory(files.path());
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("notes.txt"));
    QMetaObject::invokeMethod(chooser, "accept");
    ASSERT_TRUE(test::waitUntil([&] { return chosen->has_value(); }));
    ASSERT_EQ(**chosen, picked.fileName());
    EXPECT_EQ(FileChooser::startFolder(), QFileInfo(picked.fileName()).absolutePath());

    // The calculator's working, kept for the session's next calculator.
    {
        CalculatorTool calculator;
        calculator.display()->setText(QStringLiteral("6*7"));
        calculator.work();
    }
    ASSERT_EQ(CalculatorTool().working().size(), 1u);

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
    // And the folder the session's files were in: the next person starts at home.
    EXPECT_EQ(FileChooser::startFolder(), QDir::homePath());
    // Nor does the next person see this one's sums.
    EXPECT_TRUE(CalculatorTool().working().empty());
    EXPECT_EQ(CalculatorTool().ans(), 0);
}

TEST_F(DeskAppTest, TheStudentsSearchAndLessonsOpenToolsInTheirHost) {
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
    // The tool in its host, as the Tools grid opens it: its demonstrations
    // and the assistant's ask button in its app bar.
    auto* host = qobject_cast<ToolHost*>(app->pageStack()->top());
    ASSERT_EQ(app->pageStack()->depth(), depth + 1);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->toolId(), "molar");
    auto* frame = host->findChild<ToolFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->demosButton()->isHidden());
    EXPECT_FALSE(frame->askButton()->isHidden());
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
    auto* lessonHost = qobject_cast<ToolHost*>(opened.get());
    ASSERT_NE(lessonHost, nullptr);
    EXPECT_EQ(lessonHost->toolId(), offered[15].id);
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

TEST_F(DeskAppTest, DamageTheFirstSyncMeetsShowsTheSignInPageSayingSoAndTheWorkThatStillReadGoesUp) {
    env.adaLeftWorkAndDamaged("reports");
    make(env.make());
    start();
    endSplash();
    // The open does not read the damaged page; the session's first sync does.
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    const QString said = reasonShown();
    EXPECT_TRUE(said.contains(QStringLiteral("the data kept for you on this computer turned out to be damaged")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("1 sitting that had not gone up yet still read"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("next sync"))) << said.toStdString();

    // Signed in again through the service, the sitting goes up.
    ASSERT_TRUE(signInAsAda());
    EXPECT_TRUE(test::waitUntil([&] { return env.routes->sittings().contains(QStringLiteral("s-kept")); }));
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

TEST_F(DeskAppTest, AKeyringThatNeverAnswersShowsItsMessageAtTheDeadline) {
    test::ManualTickers tickers;
    auto inner = std::make_unique<test::SilentKeyring>();
    test::SilentKeyring& keyring = *inner;
    TimedSecrets timed(std::move(inner), TimedSecrets::kDeadlineMs, tickers.factory());
    env.keyring = &timed;
    make(env.make());
    endSplash();
    spawn(app->startAccounts(), "start");
    settle();
    EXPECT_EQ(app->screenKey(), "loading") << "the keyring has not answered yet";

    ASSERT_EQ(tickers.fire(TimedSecrets::kDeadlineMs), 1);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "failed"; }));
    auto* failure = app->screen()->findChild<QLabel*>(QStringLiteral("startFailure"));
    EXPECT_EQ(failure->text(), SecretsException::noAnswer().message());
    // The whole sentence shows, every line of it.
    settle();
    ASSERT_GT(failure->heightForWidth(failure->width()), failure->fontMetrics().height() * 3 / 2) << "it wraps";
    EXPECT_GE(failure->height(), failure->heightForWidth(failure->width()));

    // Unlocked at last: "Try again" starts.
    keyring.silent = false;
    QTest::mouseClick(app->screen()->findChild<QPushButton*>(QStringLiteral("tryAgain")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    env.closeAll();
}

TEST_F(DeskAppTest, ADeviceKeyGoneFromTheKeyringIsResetAtTheStudentsChoiceAndTheSignInPageSaysSo) {
    {
        AccountManager& first = env.started();
        test::runTask(first.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        env.quit();
    }
    env.keystore.values.remove(QStringLiteral("db_key"));
    make(env.make());
    start();
    endSplash();
    // The keyring has not given the key: nothing is reset by itself.
    ASSERT_EQ(app->screenKey(), "failed");
    EXPECT_TRUE(app->screen()->findChild<QLabel*>(QStringLiteral("startFailure"))->text().startsWith(
        QStringLiteral("This computer's system keyring has not answered")));
    ASSERT_NE(app->screen()->findChild<QPushButton*>(QStringLiteral("tryAgain")), nullptr);
    QTest::mouseClick(app->screen()->findChild<QPushButton*>(QStringLiteral("tryAgain")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "failed"; }));
    EXPECT_FALSE(env.keystore.values.contains(QStringLiteral("db_key")));

    // The student chooses to reset them.
    auto* reset = app->screen()->findChild<QPushButton*>(QStringLiteral("resetSignIns"));
    ASSERT_NE(reset, nullptr);
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    const QString said = reasonShown();
    EXPECT_TRUE(said.contains(QStringLiteral("This computer's saved sign-ins were reset"))) << said.toStdString();

    // Signing in through the service opens the account again.
    ASSERT_TRUE(signInAsAda());
}

TEST_F(DeskAppTest, ATeacherGetsTheTeacherScreen) {
    make(env.make());
    start();
    endSplash();
    ASSERT_TRUE(signInAsTeacher());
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

TEST_F(DeskAppTest, TheUpdateCardIsNotOfferedWhileAnExamPageHoldsTheLock) {
    make(env.make());
    start();
    endSplash();
    ASSERT_TRUE(signInAsAda());
    Updater updater(AccountsEnv::signingKey(), [] { return std::nullopt; });
    updater.setServiceBase(env.serviceUrl());
    const QString file = QStringLiteral("quillbrook-9.9.9-windows-setup.exe");
    test::serveRelease(env.service, test::signedRelease(test::releasePayload(
                                        QStringLiteral("9.9.9"), env.serviceUrl() + QStringLiteral("/files/") + file,
                                        test::sampleInstaller(), file)));
    test::runTask(updater.check());
    ASSERT_TRUE(updater.offer());
    app->provideUpdater(&updater);
    auto* card = app->overlay()->findChild<UpdateCard*>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return card->key() == "card"; }));

    // A paper on the paper exam page: full screen and the exam lock.
    Sitting sitting;
    sitting.id = QStringLiteral("exam-1");
    sitting.mode = QStringLiteral("exam");
    sitting.skin = QStringLiteral("cbt");
    sitting.title = QStringLiteral("WAEC Biology 2019");
    sitting.questionIds = {987654321};
    (void)app->pageStack()->push(new PaperExamPage(sitting));
    EXPECT_TRUE(test::waitUntil([&] { return card->key() == "none"; }));
    EXPECT_TRUE(AppWindow::isFullScreen().value());
    EXPECT_EQ(card->body(), nullptr);

    // Back from the page, the card is offered again.
    app->pageStack()->pop();
    EXPECT_TRUE(test::waitUntil([&] { return card->key() == "card"; }));
    EXPECT_FALSE(AppWindow::isFullScreen().value());
    app->provideUpdater(nullptr);
    settle();
}

// ---- Under the host's window ------------------------------------------------------

// The visible dialog named `name` anywhere in the program's window.
QDialog* shownDialog(QWidget* window, const QString& name) {
    for (QDialog* d : window->findChildren<QDialog*>(name))
        if (d->isVisible()) return d;
    return nullptr;
}

// Links the fake exam server through the dialog an exam-server line opens:
// its main action, a typed address checked and its "Link".
void linkThroughTheLine(QWidget* window, ExamServerLine* line, const FakeExamServer& exam) {
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line->button(), Qt::LeftButton);
    ExamServerDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        dialog = qobject_cast<ExamServerDialog*>(shownDialog(window, QStringLiteral("examServerDialog")));
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->window(), window) << "the dialog's frame lies over the host's window";
    dialog->addressField()->setText(exam.url());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("checkServer")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->checking(); }));
    ASSERT_FALSE(dialog->error()) << dialog->error()->toStdString();
    ExamServerTile* tile = nullptr;
    for (ExamServerTile* t : dialog->findChildren<ExamServerTile*>(QStringLiteral("foundServer")))
        if (t->server().url() == exam.url()) tile = t;
    ASSERT_NE(tile, nullptr) << "the check found the server";
    QTest::mouseClick(qobject_cast<QPushButton*>(tile->trailing()), Qt::LeftButton);
}

TEST_F(DeskAppTest, EveryDialogReachesItsSessionUnderTheHostsWindow) {
    FakeExamServer exam;
    exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
    ASSERT_TRUE(exam.listen());
    makeInHostWindow(env.make());
    start();
    endSplash();
    ASSERT_EQ(app->window(), window.get());

    // The sign-in page's line: a lab computer links before anyone signs in.
    auto* signIn = qobject_cast<SignInPage*>(app->screen());
    ASSERT_NE(signIn, nullptr);
    linkThroughTheLine(window.get(), signIn->findChild<ExamServerLine*>(), exam);
    ASSERT_TRUE(test::waitUntil([&] { return manager->examServer().has_value(); }));
    EXPECT_EQ(manager->examServer()->url(), exam.url());
    test::runTask(manager->unlinkExamServer());
    ASSERT_FALSE(manager->examServer());

    // Settings: the exam server's line, then signing out.
    ASSERT_TRUE(signInAsAda());
    auto* shell = app->findChild<Shell*>();
    ASSERT_NE(shell, nullptr);
    shell->nav().go(Section::settings);
    settle();
    auto* settings = shell->findChild<SettingsPage*>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return settings->isVisible(); }));
    linkThroughTheLine(window.get(), settings->findChild<ExamServerLine*>(), exam);
    ASSERT_TRUE(test::waitUntil([&] { return manager->examServer().has_value(); }));

    QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("settingsSignOut")), Qt::LeftButton);
    QDialog* confirm = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (confirm = shownDialog(window.get(), QStringLiteral("signOutDialog"))); }));
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmSignOut")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
}

TEST_F(DeskAppTest, TheTeachersSettingsLinkTheExamServerUnderTheHostsWindow) {
    FakeExamServer exam;
    exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
    ASSERT_TRUE(exam.listen());
    TeacherShell* shell = teacherInHostWindow();
    ASSERT_NE(shell, nullptr);
    shell->nav().go(TeacherSection::settings);
    settle();
    auto* settings = shell->findChild<TeacherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    linkThroughTheLine(window.get(), settings->findChild<ExamServerLine*>(), exam);
    ASSERT_TRUE(test::waitUntil([&] { return manager->examServer().has_value(); }));
    EXPECT_EQ(manager->examServer()->url(), exam.url());
}

TEST_F(DeskAppTest, SigningInAndVisitingTheSectionsPrintsNoPainterWarnings) {
    // The sections fade in and out; their cards lift with effects of their own.
    test::PainterWarnings warnings;
    Shell* shell = adaInHostWindow();
    ASSERT_NE(shell, nullptr);
    for (const Section section : {Section::tools, Section::home, Section::study, Section::settings, Section::home}) {
        shell->nav().go(section);
        // Paint the window through the fade, not only at its end.
        for (int i = 0; i < 6; ++i) {
            window->repaint();
            QCoreApplication::processEvents();
        }
        settle();
    }
    EXPECT_TRUE(warnings.list().isEmpty()) << warnings.text();
}

// The ways back from a tool's page, each of which must pop it.
enum class Back { button, escape, altLeft, mouseButton };

void goBack(QWidget* page, Back way) {
    auto* frame = page->findChild<ToolFrame*>();
    ASSERT_NE(frame, nullptr);
    switch (way) {
    case Back::button: QTest::mouseClick(frame->backButton(), Qt::LeftButton); break;
    case Back::escape:
        // Esc in a text first only lets go of it; the next one leaves.
        if (isEditableText(QApplication::focusWidget())) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(frame->body(), Qt::Key_Escape);
        break;
    case Back::altLeft: QTest::keyClick(frame->body(), Qt::Key_Left, Qt::AltModifier); break;
    case Back::mouseButton: QTest::mousePress(frame->body(), Qt::BackButton); break;
    }
}

// Opens a tool's page on `stack` with `open` once for each of `ways` and
// leaves it that way: each must pop the page it opened, and only that.
void leaveByEachWay(PageStack* stack, const std::function<void()>& open, std::initializer_list<Back> ways) {
    const auto settleAll = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    for (const Back way : ways) {
        SCOPED_TRACE(int(way));
        const int depth = stack->depth();
        open();
        settleAll();
        ASSERT_EQ(stack->depth(), depth + 1);
        goBack(stack->top(), way);
        settleAll();
        EXPECT_EQ(stack->depth(), depth);
    }
}

TEST_F(DeskAppTest, EveryToolPageHasAWayBackByEachKey) {
    Shell* shell = adaInHostWindow();
    ASSERT_NE(shell, nullptr);
    shell->nav().go(Section::tools);
    settle();
    auto* tools = shell->findChild<ToolsPage*>();
    ASSERT_NE(tools, nullptr);
    ToolTile* units = nullptr;
    for (ToolTile* tile : tools->shownTiles())
        if (tile->info().id == QLatin1String("units")) units = tile;
    ASSERT_NE(units, nullptr);
    PageStack* stack = app->pageStack();
    const int depth = stack->depth();

    leaveByEachWay(stack, [&] {
        units->open();
        QCoreApplication::processEvents();
        auto* host = qobject_cast<ToolHost*>(stack->top());
        ASSERT_NE(host, nullptr) << "a tile opens its tool in a host";
        EXPECT_FALSE(host->findChild<ToolFrame*>()->backButton()->isHidden());
    }, {Back::button, Back::escape, Back::altLeft, Back::mouseButton});

    // Esc ends a demonstration first, also from the focused value box; then
    // it lets go of the text, and leaves only when nothing else is left.
    units->open();
    settle();
    auto* host = qobject_cast<ToolHost*>(stack->top());
    ASSERT_NE(host, nullptr);
    auto* frame = host->findChild<ToolFrame*>();
    QLineEdit* value = host->findChild<UnitsTool*>()->input();
    QTest::mouseClick(value, Qt::LeftButton);
    frame->playDemo(0);
    settle();
    ASSERT_TRUE(host->controller()->playing());
    ASSERT_TRUE(value->hasFocus());
    QTest::keyClick(value, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(host->controller()->playing()) << "one Esc stops the demonstration";
    EXPECT_EQ(stack->depth(), depth + 1) << "and does nothing else";
    QTest::keyClick(value, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(value->hasFocus());
    EXPECT_EQ(stack->depth(), depth + 1) << "the next one lets go of the text";
    QTest::keyClick(frame->body(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(stack->depth(), depth);

    // A tool opened from the search is in its host too: the same ways.
    leaveByEachWay(stack, [&] {
        shell->openSearch();
        settle();
        QTest::keyClicks(shell->searchView()->field(), QStringLiteral("unit converter"));
        settle();
        ASSERT_FALSE(shell->searchView()->rows().isEmpty());
        QTest::mouseClick(shell->searchView()->rowWidget(0), Qt::LeftButton);
    }, {Back::button, Back::escape, Back::altLeft, Back::mouseButton});
}

// Opens the tool `id` from the Tools grid as a student does: its host on top.
ToolHost* openFromTheGrid(Shell* shell, PageStack* stack, const QString& id) {
    shell->nav().go(Section::tools);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    auto* tools = shell->findChild<ToolsPage*>();
    if (!tools) return nullptr;
    for (ToolTile* tile : tools->shownTiles())
        if (tile->info().id == id) tile->open();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return qobject_cast<ToolHost*>(stack->top());
}

TEST_F(DeskAppTest, EscInATextOfAToolLetsGoOfItKeepingTheTypingAndASecondEscLeaves) {
    Shell* shell = adaInHostWindow();
    ASSERT_NE(shell, nullptr);
    PageStack* stack = app->pageStack();
    const int depth = stack->depth();
    // Each kind of text a tool has: the BASIC editor (a text box), the unit
    // converter's value (a line), the statistics list (a plain text box) and
    // a spreadsheet cell's contents.
    const struct {
        const char* tool;
        std::function<QWidget*(ToolHost*)> field;
        std::function<QString(QWidget*)> text;
    } kinds[] = {
        {"basic", [](ToolHost* h) -> QWidget* { return h->findChild<BasicTool*>()->editor(); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
        {"units", [](ToolHost* h) -> QWidget* { return h->findChild<UnitsTool*>()->input(); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"stats", [](ToolHost* h) -> QWidget* { return h->findChild<stats::StatsTool*>()->listField(); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"spreadsheet", [](ToolHost* h) -> QWidget* { return h->findChild<spreadsheet::SpreadsheetTool*>()->contentField(); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.tool);
        ToolHost* host = openFromTheGrid(shell, stack, QString::fromLatin1(kind.tool));
        ASSERT_NE(host, nullptr);
        settle();
        QWidget* field = kind.field(host);
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("42"));
        settle();
        ASSERT_TRUE(field->hasFocus());
        const QString typed = kind.text(field);
        ASSERT_TRUE(typed.contains(QStringLiteral("42"))) << typed.toStdString();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(stack->top(), host) << "the first Esc belongs to the text";
        EXPECT_EQ(kind.text(field), typed) << "and keeps what was typed";
        EXPECT_FALSE(field->hasFocus()) << "the text let go of the focus";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(stack->depth(), depth) << "the second Esc leaves the page";
    }
}

TEST_F(DeskAppTest, AltLeftLeavesAToolFromASegmentedControlAndASlider) {
    Shell* shell = adaInHostWindow();
    ASSERT_NE(shell, nullptr);
    PageStack* stack = app->pageStack();
    const int depth = stack->depth();
    const struct {
        const char* tool;
        std::function<QWidget*(ToolHost*)> control;
    } cases[] = {
        // Trigonometry's mode switch, on its Practise option.
        {"trig", [](ToolHost* h) -> QWidget* {
             ToolScreen* screen = h->findChild<ToolScreen*>();
             const auto options = screen->modeSwitch()->buttons();
             QTest::mouseClick(options.last(), Qt::LeftButton);
             return options.last();
         }},
        // Mensuration's "The solid" / "Its net".
        {"mensuration", [](ToolHost* h) -> QWidget* {
             for (QAbstractButton* b : h->findChildren<QAbstractButton*>())
                 if (b->text() == QLatin1String("The solid") && b->isVisible()) return b;
             return nullptr;
         }},
        {"quadratic", [](ToolHost* h) -> QWidget* {
             for (QSlider* s : h->findChildren<QSlider*>())
                 if (s->isVisible()) return s;
             return nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        ToolHost* host = openFromTheGrid(shell, stack, QString::fromLatin1(c.tool));
        ASSERT_NE(host, nullptr);
        settle();
        QWidget* control = c.control(host);
        ASSERT_NE(control, nullptr);
        settle();
        control->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Left, Qt::AltModifier);
        settle();
        EXPECT_EQ(stack->depth(), depth) << "Alt+Left left the page";
        if (stack->depth() != depth) stack->pop();
        settle();
    }
}

TEST_F(DeskAppTest, TheTeachersToolsHaveTheirWayBack) {
    TeacherShell* shell = teacherInHostWindow();
    ASSERT_NE(shell, nullptr);
    shell->nav().go(TeacherSection::tools);
    settle();
    auto* tools = shell->findChild<ToolsPage*>();
    ASSERT_NE(tools, nullptr);
    ASSERT_FALSE(tools->shownTiles().isEmpty());
    ToolTile* tile = tools->shownTiles().first();
    PageStack* stack = PageStack::of(tools);
    ASSERT_NE(stack, nullptr);
    leaveByEachWay(stack, [&] { tile->open(); }, {Back::button, Back::escape, Back::altLeft, Back::mouseButton});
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

TEST(StartupTest, TheProgramsKeyringCallsHaveADeadline) {
    const std::unique_ptr<Secrets> keystore = StartupSteps::program().keystore();
    const auto* timed = dynamic_cast<TimedSecrets*>(keystore.get());
    ASSERT_NE(timed, nullptr);
    EXPECT_NE(dynamic_cast<KeystoreSecrets*>(&timed->inner()), nullptr);
    EXPECT_EQ(timed->deadlineMs(), TimedSecrets::kDeadlineMs);
}

// The roots step of the program, held until `gate` finishes.
QCoro::Task<void> rootsOnceLetGo(QFuture<void> gate, std::function<QCoro::Task<void>()> trust) {
    co_await gate;
    co_await trust();
}

TEST(StartupTest, StepsRunInOrderAndNothingReachesTheNetworkBeforeTheRootsAreTrusted) {
    AccountsEnv env;
    // The store as a new process has it: nothing of the program's own.
    QSslConfiguration bare = QSslConfiguration::defaultConfiguration();
    bare.setCaCertificates({});
    QSslConfiguration::setDefaultConfiguration(bare);
    const auto trusted = [] {
        return QSslConfiguration::defaultConfiguration().caCertificates().contains(quillbrookRoots().first());
    };

    const StartupSteps program = StartupSteps::program();
    QStringList log;
    QPromise<void> gate;
    gate.start();
    StartupSteps steps = program;
    steps.trustRoots = [&] {
        log << "roots";
        return rootsOnceLetGo(gate.future(), program.trustRoots);
    };
    steps.setClientTag = [&] { log << "tag"; program.setClientTag(); };
    steps.sealChannel = [&] { log << "channel"; program.sealChannel(); };
    steps.ensureSqlite = [&] { log << "sqlite"; program.ensureSqlite(); };
    steps.fontLicences = [&] { log << "licences"; };
    JambExamScreen::resultScreen() = nullptr;
    steps.dataFolder = [&] { log << "folder"; return env.base; };
    steps.keystore = [&]() -> std::unique_ptr<Secrets> {
        log << "keystore";
        return std::make_unique<test::MemorySecrets>();
    };
    steps.accounts = [&](const QString& folder, Secrets& keystore) {
        log << "accounts";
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
    EXPECT_EQ(log, (QStringList{"roots", "tag", "channel", "sqlite", "licences", "folder", "keystore", "accounts", "updater", "prefs"}));
    ASSERT_NE(started.view, nullptr);
    ASSERT_NE(started.updater, nullptr);
    EXPECT_EQ(UpdateScope::maybeRead(started.view), started.updater.get());
    ASSERT_TRUE(JambExamScreen::resultScreen());
    Sitting handedIn;
    handedIn.id = QStringLiteral("exam-1");
    std::unique_ptr<QWidget> resultPage(JambExamScreen::resultScreen()(handedIn));
    EXPECT_NE(qobject_cast<ExamResultPage*>(resultPage.get()), nullptr);
    EXPECT_EQ(started.view->windowTitle(), "Quillbrook");

    // The root view stands (its splash can show) while the roots are read;
    // the updater and the manager wait for them.
    QCoreApplication::processEvents();
    EXPECT_FALSE(trusted());
    EXPECT_FALSE(started.updater->timerRunning());
    EXPECT_EQ(started.accounts->state(), AccountState::loading);

    gate.finish();
    ASSERT_TRUE(test::waitUntil([&] { return started.accounts->state() == AccountState::signedOut; }))
        << "the manager starts once the roots are trusted";
    EXPECT_TRUE(trusted());
    EXPECT_TRUE(started.updater->timerRunning()) << "started with the manager";
    EXPECT_EQ(started.accounts->baseDir(), env.base);
    delete started.view;
    ApiClient::setSealedChannel(nullptr);
}

} // namespace
} // namespace qb
