// What the student's pages say where one page meets another object: the
// account manager's exam-server link, the top bar's sync pill, the toasts
// over Settings and the sign-in page after a sign-out, through the real
// root view.
#include "../accounts/accounts_env.h"
#include "splash_at_once.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/screens/settings/settings_page.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/fake_exam_server.h"
#include "testkit/painter_warnings.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;

using test::AnimationWarnings;

// Drives Qt's animations frame by frame, as the test steps them, in place
// of the screen's clock.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    qint64 elapsed() const override { return ms_; }
    void step(int ms) {
        ms_ += ms;
        advance();
    }

private:
    qint64 ms_ = 0;
};

class StudentRootTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void TearDown() override {
        delete window;
        window = nullptr;
        env.closeAll();
    }

    void make() {
        manager = &env.make();
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        app = test::showRootView(window, *manager, *prefs, env.clock, {1280, 800});
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    Shell* signInAda() {
        test::runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        if (!test::waitUntil([&] { return app->screenKey() == "student"; }, 60000)) return nullptr;
        StudyApp* study = manager->studyApp();
        if (!test::waitUntil([&] { return study->lastSyncedAt().has_value() && study->syncStatus() != SyncStatus::syncing; },
                             60000))
            return nullptr;
        settle();
        return app->findChild<Shell*>();
    }

    TeacherShell* signInTeacher() {
        Json reply = env.routes->loginReply();
        reply["account"] = AccountsEnv::staffAccount();
        reply.erase("student");
        env.service.addAccount(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), reply);
        test::runTask(manager->signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), false));
        if (!test::waitUntil([&] { return app->screenKey() == "teacher"; }, 60000)) return nullptr;
        if (!test::waitUntil([&] { return manager->teacherApp()->syncStatus() != SyncStatus::syncing; })) return nullptr;
        settle();
        return app->findChild<TeacherShell*>();
    }

    template <typename Page>
    Page* go(Shell* shell, Section section) {
        shell->nav().go(section);
        Page* page = nullptr;
        if (!test::waitUntil([&] { return (page = shell->findChild<Page*>()) && page->isVisible(); })) return nullptr;
        settle();
        return page;
    }

    static QString textOf(QWidget* in, const char* name) {
        auto* label = in ? in->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }

    AccountsEnv env;
    AccountManager* manager = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget* window = nullptr;
    DeskApp* app = nullptr;
};

TEST_F(StudentRootTest, SchoolTestsSayWhichWayThisComputerTakesItsTests) {
    FakeExamServer exam;
    exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
    ASSERT_TRUE(exam.listen());
    make();
    Shell* shell = signInAda();
    ASSERT_NE(shell, nullptr);
    auto* page = go<SchoolTestsPage>(shell, Section::school);
    ASSERT_NE(page, nullptr);
    const auto way = [&] {
        settle();
        return textOf(page->findChild<QWidget*>(QStringLiteral("wayServer")), "wayStatus").toStdString();
    };
    EXPECT_EQ(way(), "This computer takes its tests through Quillbrook online.");

    // Linked, and the server answered: the top bar says "At school" and so does the card.
    test::runTask(manager->linkExamServer(AccountsEnv::serverOf(exam)));
    ASSERT_EQ(manager->serverReachable(), std::optional<bool>(true));
    EXPECT_EQ(way(), "This computer takes its tests from Greenfield College's exam server, even with no internet.");

    test::runTask(manager->unlinkExamServer());
    EXPECT_EQ(way(), "This computer takes its tests through Quillbrook online.");
}

TEST_F(StudentRootTest, TheTopBarAndTheSyncCardTellTheSameSyncAge) {
    make();
    Shell* shell = signInAda();
    ASSERT_NE(shell, nullptr);
    auto* pill = shell->findChild<SyncPill*>();
    ASSERT_NE(pill, nullptr);
    // Minutes pass before Settings is opened.
    env.clock.advance(7 * 60 * 1000);
    settle();
    auto* settings = go<SettingsPage>(shell, Section::settings);
    ASSERT_NE(settings, nullptr);
    settle();
    const auto card = [&] { return textOf(settings, "settingsSyncStatus").toStdString(); };
    const std::string pillAge = pill->text().mid(QStringLiteral("Synced ").size()).toStdString();
    ASSERT_TRUE(pill->text().startsWith(QStringLiteral("Synced "))) << pill->text().toStdString();
    EXPECT_EQ(card(), "Last synced " + pillAge);
    EXPECT_EQ(pillAge, "7 min ago") << "the card, opened later, moves the pill on with it";
}

TEST_F(StudentRootTest, AToastOverSettingsCoversNoneOfItsControlsWhereverItIsScrolled) {
    make();
    Shell* shell = signInAda();
    ASSERT_NE(shell, nullptr);
    auto* settings = go<SettingsPage>(shell, Section::settings);
    ASSERT_NE(settings, nullptr);
    auto* body = settings->findChild<QScrollArea*>();
    ASSERT_NE(body, nullptr);
    QWidget* top = settings->window();
    const auto inTop = [top](const QWidget* w) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); };
    auto* signOut = settings->findChild<QAbstractButton*>(QStringLiteral("settingsSignOut"));
    ASSERT_NE(signOut, nullptr);
    const int max = body->verticalScrollBar()->maximum();
    for (int at = 0; at <= max + 40; at += 40) {
        body->verticalScrollBar()->setValue(std::min(at, max));
        settle();
        replaceMessageToast(QStringLiteral("Your answers are up to date."), nullptr);
        settle();
        auto* toast = top->findChild<QLabel*>(QStringLiteral("qbMessageToast"));
        ASSERT_NE(toast, nullptr);
        const QRect viewport = inTop(body->viewport());
        for (QAbstractButton* button : settings->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(top)) continue;
            const QRect shown = inTop(button) & viewport;
            if (shown.isEmpty()) continue;
            EXPECT_FALSE(toast->geometry().intersects(shown))
                << "scrolled to " << at << ", the toast covers " << button->objectName().toStdString() << " "
                << button->text().toStdString();
        }
        delete toast;
    }
}

TEST_F(StudentRootTest, KeepMeSignedInKeepsTheStudentsChoiceAfterASignOut) {
    make();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        auto* page = qobject_cast<SignInPage*>(app->screen());
        ASSERT_NE(page, nullptr);
        auto* box = page->findChild<QCheckBox*>(QStringLiteral("keepSignedIn"));
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != keep) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_EQ(box->isChecked(), keep);
        page->loginField()->setText(QStringLiteral("ada"));
        page->passwordField()->setText(QStringLiteral("secret"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("signIn")), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "student"; }, 60000));
        settle();
        test::runTask(manager->signOut());
        ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
        settle();
        page = qobject_cast<SignInPage*>(app->screen());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(manager->accounts().isEmpty()) << "her sign-in is remembered on this computer";
        EXPECT_EQ(page->findChild<QCheckBox*>(QStringLiteral("keepSignedIn"))->isChecked(), keep);
        EXPECT_EQ(page->keepSignedIn(), keep);
    }
}

TEST_F(StudentRootTest, ATeachersToolPageLeavesWithItsSidePanelOpenWithoutAnAnimationWarning) {
    PlatformMotion& platform = PlatformMotion::instance();
    const bool before = platform.disableAnimations();
    platform.setDisableAnimations(false);
    make();
    TeacherShell* shell = signInTeacher();
    ASSERT_NE(shell, nullptr);
    prefs->update({.animations = true});
    shell->nav().go(TeacherSection::tools);
    settle();
    auto* tools = shell->findChild<ToolsPage*>();
    ASSERT_NE(tools, nullptr);
    ASSERT_FALSE(tools->shownTiles().isEmpty());
    PageStack* stack = PageStack::of(tools);
    ASSERT_NE(stack, nullptr);
    const int depth = stack->depth();
    AnimationWarnings warnings;
    {
        // Animations move only when the test steps them.
        SteppedAnimations frames;
        tools->shownTiles().first()->open();
        ASSERT_NE(stack->transition(), nullptr) << "the page fades forwards";
        frames.step(16);
        auto* host = qobject_cast<ToolHost*>(stack->top());
        ASSERT_NE(host, nullptr);
        host->open(true);
        settle();
        frames.step(16);
        ASSERT_TRUE(host->panelOpen());
        // Left while it still fades in: the next frames run without it.
        QTest::mouseClick(host->findChild<ToolFrame*>()->backButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return stack->depth() == depth; }));
        QPointer<ToolHost> gone(host);
        // The page goes when the event loop is next reached, as in the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        EXPECT_TRUE(gone.isNull());
        for (int i = 0; i < 30; ++i) frames.step(16);
        settle();
    }
    EXPECT_TRUE(warnings.list().isEmpty()) << warnings.text();
    platform.setDisableAnimations(before);
}

} // namespace
} // namespace qb
