// What the student's pages say where one page meets another object: the
// account manager's exam-server link, the top bar's sync pill, the toasts
// over Settings and the sign-in page after a sign-out, through the real
// root view.
#include "../accounts/accounts_env.h"
#include "splash_at_once.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/fake_exam_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;

// Collects what Qt warns about animations while it lives; other messages go
// on to the handler before it.
class AnimationWarnings {
public:
    AnimationWarnings() {
        seen().clear();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(QStringLiteral("Animation")) || text.contains(QStringLiteral("animation"))) {
                seen().append(text);
                return;
            }
            if (previous()) previous()(type, context, text);
        });
    }
    ~AnimationWarnings() { qInstallMessageHandler(previous()); }
    AnimationWarnings(const AnimationWarnings&) = delete;
    AnimationWarnings& operator=(const AnimationWarnings&) = delete;
    std::string text() const { return seen().join(QLatin1Char('\n')).toStdString(); }
    bool empty() const { return seen().isEmpty(); }

private:
    static QStringList& seen() {
        static QStringList list;
        return list;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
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
        auto timer = std::make_unique<test::SplashAtOnce>();
        splash = timer.get();
        window = new QWidget;
        window->resize(1280, 800);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        app = new DeskApp(*manager, *prefs, DeskApp::kSplashMs, std::move(timer), env.clock);
        layout->addWidget(app);
        window->show();
        QApplication::setActiveWindow(window);
        test::runTask(app->startAccounts());
        splash->fire();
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
    test::SplashAtOnce* splash = nullptr;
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

    // The page fades forwards; held mid-fade, whatever the machine's speed.
    tools->shownTiles().first()->open();
    ASSERT_NE(stack->transition(), nullptr);
    stack->transition()->pause();
    auto* host = qobject_cast<ToolHost*>(stack->top());
    ASSERT_NE(host, nullptr);
    host->open(true);
    settle();
    ASSERT_TRUE(host->panelOpen());
    QTest::mouseClick(host->findChild<ToolFrame*>()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return stack->depth() == depth; }));
    settle();
    // The next page ends whatever fade is left.
    tools->shownTiles().first()->open();
    settle();
    EXPECT_TRUE(warnings.empty()) << warnings.text();
    if (QAbstractAnimation* fade = stack->transition()) fade->setCurrentTime(fade->totalDuration());
    stack->pop();
    settle();
    platform.setDisableAnimations(before);
}

} // namespace
} // namespace qb
