// The real root with the program's own wiring: every hook the screens use
// is filled for a student and for a teacher, the assistant's cards reach
// the teacher window, and the assistant's panels go with their session.
#include "../accounts/accounts_env.h"
#include "splash_at_once.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/program_wiring.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/fake_notifications.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/teacher_records.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;

using ImmediateSplash = test::SplashAtOnce;

// The program's window as the host makes it: a top-level window holding the
// root view, so layers over the window stand above the root's scopes.
class RootWiringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override {
        savedAvailable = LessonPage::playerAvailable();
        ReminderClock::setLibrary(std::make_unique<test::FakeLocalNotifications>(env.clock));
        WebLinks::setLauncher([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
    }

    void TearDown() override {
        delete window;
        window = nullptr;
        env.closeAll();
        // What the program's wiring installs that would start the web view
        // in the tests after these.
        setVideoPlayer({});
        LessonPage::setViews({});
        LessonPage::playerAvailable() = savedAvailable;
        setMessageSink({});
        WebLinks::setLauncher(nullptr);
        ReminderClock::setLibrary(nullptr);
    }

    void make() {
        manager = &env.make();
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        auto timer = std::make_unique<ImmediateSplash>();
        splash = timer.get();
        window = new QWidget;
        window->resize(1400, 900);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        app = new DeskApp(*manager, *prefs, DeskApp::kSplashMs, std::move(timer), env.clock);
        layout->addWidget(app);
        window->show();
        test::runTask(app->startAccounts());
        splash->fire();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    void signInAda() {
        test::runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "student"; }, 60000));
        settle();
    }

    void signInTeacher() {
        Json reply = env.routes->loginReply();
        reply["account"] = AccountsEnv::staffAccount();
        reply.erase("student");
        env.service.addAccount(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), reply);
        test::runTask(manager->signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), false));
        ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "teacher"; }, 60000));
        ASSERT_TRUE(test::waitUntil([&] { return manager->teacherApp()->syncStatus() != SyncStatus::syncing; }));
        settle();
    }

    TesselHost* host() const { return qobject_cast<TesselHost*>(app->screen()); }
    // Ctrl+J with the focus on no widget (as a page rebuilt under it leaves
    // it): the key reaches the window, and the host shows the assistant,
    // then hides it.
    bool ctrlJFromTheWindowToggles() {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        if (QApplication::focusWidget() || !host()->ui()) return false;
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier);
        settle();
        const bool shown = host()->ui()->open();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_J,
                        Qt::ControlModifier);
        settle();
        return shown && !host()->ui()->open();
    }

    int syncRequests() const {
        int n = 0;
        for (const auto& request : env.service.requests())
            if (request.path == test::FakeService::apiPath(QStringLiteral("/school/sync"))) ++n;
        return n;
    }

    static QStringList unfilled() {
        QStringList out;
        for (const WiredHook& hook : programHooks())
            if (!hook.filled) out << hook.name;
        return out;
    }

    AccountsEnv env;
    AccountManager* manager = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    ImmediateSplash* splash = nullptr;
    QWidget* window = nullptr;
    DeskApp* app = nullptr;
    LessonPage::Availability savedAvailable;
    QStringList opened;
};

TEST_F(RootWiringTest, EveryHookTheScreensUseIsFilledForAStudentAndForATeacher) {
    // What the program does before its root view exists.
    wireProgram();
    make();
    EXPECT_EQ(unfilled(), QStringList());

    signInAda();
    ASSERT_NE(host(), nullptr);
    auto* shell = qobject_cast<Shell*>(host()->child());
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->tools().isEmpty()) << "the search offers the tools";
    EXPECT_TRUE(ctrlJFromTheWindowToggles());
    EXPECT_EQ(tesselCardPages().teacher(shell), nullptr) << "no teacher window around a student";
    EXPECT_EQ(unfilled(), QStringList());

    test::runTask(manager->signOut());
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    signInTeacher();
    ASSERT_NE(host(), nullptr);
    auto* teacher = qobject_cast<TeacherShell*>(host()->child());
    ASSERT_NE(teacher, nullptr);
    EXPECT_TRUE(ctrlJFromTheWindowToggles());
    // The cards find the teacher window from inside it, and from the
    // assistant's panel beside it through the shell it was built around.
    EXPECT_NE(tesselCardPages().teacher(teacher->page()), nullptr);
    ASSERT_NE(host()->ui(), nullptr);
    EXPECT_EQ(host()->ui()->shellContext.data(), teacher);
    EXPECT_EQ(unfilled(), QStringList());
}

// ---- The teacher's cards ----------------------------------------------------------

TesselCard card(const char* kind, Json params = Json::object(), const char* icon = "") {
    Json object = {{"type", "action"}, {"kind", kind}, {"label", kind}, {"params", std::move(params)}};
    if (*icon) object["icon"] = icon;
    object["url"] = "https://quillbrook.example/fallback";
    return TesselCard::fromJson(object);
}

TEST_F(RootWiringTest, TheTeachersCardsActInTheTeacherWindow) {
    test::FakeTeacherRoutes routes(env.service);
    make();
    signInTeacher();
    TeacherApp* session = manager->teacherApp();
    auto* teacher = qobject_cast<TeacherShell*>(host()->child());
    ASSERT_NE(teacher, nullptr);
    TesselUi* ui = host()->ui();
    ASSERT_NE(ui, nullptr);
    // The cards run as a tile in the assistant's panel beside the window does.
    QWidget* panel = host()->panel();
    ASSERT_NE(panel, nullptr);

    // Assessments the service hands down with the next sync: the cards wait
    // for it before they look.
    TAssessment fresh = test::teacherAssessment(QStringLiteral("a-fresh"));
    TAssessment sat = test::teacherAssessment(QStringLiteral("a-sat"));
    sat.sat = 3;
    routes.assessments = Json::array({test::serverAssessment(fresh), test::serverAssessment(sat)});

    // A card that opens a page completes when the page closes: it runs on
    // while the test looks at the page.
    bool done = true;
    const auto run = [&](const TesselCard& c) {
        ASSERT_TRUE(done);
        ui->show();
        done = false;
        spawn([](QWidget* context, TesselCard c, bool* finished) -> QCoro::Task<void> {
                  co_await runTesselCard(context, std::move(c));
                  *finished = true;
              }(panel, c, &done),
              "card");
        ASSERT_TRUE(test::waitUntil([&] { return done || app->pageStack()->depth() > 1; }, 60000));
        settle();
    };
    const auto pushed = [&]() -> QWidget* { return app->pageStack()->depth() > 1 ? app->pageStack()->top() : nullptr; };
    const auto back = [&] {
        app->pageStack()->popUntilFirst();
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        settle();
    };

    struct PageRow {
        const char* key;
        TeacherSection section;
    };
    const PageRow pages[] = {
        {"teaching", TeacherSection::teaching},         {"assessments", TeacherSection::assessments},
        {"new_assessment", TeacherSection::assessments}, {"submissions", TeacherSection::results},
        {"question_bank", TeacherSection::bank},         {"notes_and_books", TeacherSection::materials},
        {"reminders", TeacherSection::reminders},        {"reports", TeacherSection::reports},
    };
    for (const PageRow& row : pages) {
        SCOPED_TRACE(row.key);
        teacher->nav().go(TeacherSection::home);
        run(card("open_page", {{"page", row.key}}));
        EXPECT_EQ(teacher->nav().section(), row.section);
        EXPECT_FALSE(ui->open()) << "the panel hides before the page opens";
    }
    opened.clear();
    run(card("open_page", {{"page", "scoreloft"}}));
    EXPECT_EQ(opened, QStringList{"https://quillbrook.example/fallback"}) << "an unknown page opens the card's address";

    // "open_assessment": its editor, after the sync that brought it down.
    const int syncs = syncRequests();
    teacher->nav().go(TeacherSection::home);
    run(card("open_assessment", {{"uuid", "a-fresh"}}));
    EXPECT_GT(syncRequests(), syncs);
    EXPECT_EQ(teacher->nav().section(), TeacherSection::assessments);
    auto* editor = qobject_cast<AssessmentEditorPage*>(pushed());
    ASSERT_NE(editor, nullptr) << "the assessment's editor is pushed";
    back();
    // The chart icon on one that was sat: its results.
    run(card("open_assessment", {{"uuid", "a-sat"}}, "chart"));
    EXPECT_EQ(teacher->nav().section(), TeacherSection::results);
    EXPECT_EQ(pushed(), nullptr);
    // One that is not on this computer: the assessments list.
    teacher->nav().go(TeacherSection::home);
    run(card("open_assessment", {{"uuid", "missing"}}));
    EXPECT_EQ(teacher->nav().section(), TeacherSection::assessments);
    EXPECT_EQ(pushed(), nullptr);

    // "marking": its marking page, or the card's address when it is missing.
    run(card("marking", {{"uuid", "a-sat"}}));
    EXPECT_NE(qobject_cast<MarkingPage*>(pushed()), nullptr);
    back();
    opened.clear();
    run(card("marking", {{"uuid", "missing"}}));
    EXPECT_EQ(opened, QStringList{"https://quillbrook.example/fallback"});
    EXPECT_EQ(pushed(), nullptr);

    // "sync": the whole sync, packs included, with its note.
    const int before = syncRequests();
    run(card("sync"));
    EXPECT_GT(syncRequests(), before);
    const auto toasts = window->findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last()->text(), QStringLiteral("Syncing now…"));
    EXPECT_NE(session, nullptr);
}

// ---- Panels go with their session -------------------------------------------------

TEST_F(RootWiringTest, SigningOutUnderTheAssistantsPanelsTakesThemAway) {
    make();
    signInAda();
    TesselUi* ui = host()->ui();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(TesselUi::active(), ui);

    // A tool over the shell with the assistant's panel beside it.
    ASSERT_FALSE(tools().isEmpty());
    QPointer<ToolHost> tool = qobject_cast<ToolHost*>(tools().first().route());
    ASSERT_NE(tool, nullptr);
    (void)app->pageStack()->push(tool);
    settle();
    tool->open(true);
    settle();
    ASSERT_NE(tool->panel(), nullptr);
    ASSERT_TRUE(tool->panel()->isVisible());

    // A page with "Ask Tessel about this": the panel opens beside it and asks
    // after the student's sync, which the service answers with a sign-out.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* ask = new AskTesselAboutButton(12, QStringLiteral("Explain question 12."));
    column->addWidget(ask);
    (void)app->pageStack()->push(page);
    settle();
    env.service.setToken(QStringLiteral("a token the service no longer takes"));
    ask->press();
    QPointer<QWidget> beside = window->findChild<QWidget*>(QStringLiteral("TesselBeside"));
    ASSERT_NE(beside, nullptr);
    QPointer<TesselPanel> besidePanel = beside->findChild<TesselPanel*>();
    ASSERT_NE(besidePanel, nullptr);

    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }, 60000));
    settle();
    EXPECT_EQ(TesselUi::active(), nullptr);
    EXPECT_TRUE(beside.isNull()) << "the layer beside the page went with the host";
    EXPECT_TRUE(besidePanel.isNull());
    EXPECT_EQ(app->pageStack()->depth(), 1) << "the session's pages went with it";
    EXPECT_TRUE(tool.isNull());

    // Whatever panel is left in the window reaches for no controller.
    for (TesselPanel* left : window->findChildren<TesselPanel*>()) {
        left->input()->setFocus();
        QTest::keyClick(left->input(), Qt::Key_A);
        left->send(QStringLiteral("still there?"));
    }
    settle();
}

TEST_F(RootWiringTest, AToolsSidePanelLeftWithoutItsControllerIsTakenAway) {
    make();
    signInAda();
    TesselUi* ui = host()->ui();
    ASSERT_NE(ui, nullptr);
    // A tool host that outlives the assistant's host (a page kept elsewhere).
    auto* holder = new QWidget(window);
    holder->resize(1300, 800);
    auto* tool = qobject_cast<ToolHost*>(tools().first().route());
    ASSERT_NE(tool, nullptr);
    tool->setParent(holder);
    tool->resize(1300, 800);
    holder->show();
    tool->show();
    tool->open(true);
    settle();
    QPointer<TesselPanel> panel = tool->panel();
    ASSERT_NE(panel, nullptr);

    test::runTask(manager->signOut());
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }));
    settle();
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(tool->panel(), nullptr);
    EXPECT_FALSE(tool->panelOpen());
    // Ctrl+J and the frame's ask button find no panel to open.
    QTest::keyClick(tool, Qt::Key_J, Qt::ControlModifier);
    tool->open(true);
    settle();
    EXPECT_EQ(tool->panel(), nullptr);
}

} // namespace
} // namespace qb
