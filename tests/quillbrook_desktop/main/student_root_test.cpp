// What the student's pages say where one page meets another object: the
// account manager's exam-server link, the top bar's sync pill, the toasts
// over Settings and the sign-in page after a sign-out, through the real
// root view.
#include "../accounts/accounts_env.h"
#include "splash_at_once.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "testkit/fake_exam_server.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;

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

} // namespace
} // namespace qb
