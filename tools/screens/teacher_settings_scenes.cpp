// The teacher window's settings page and the states of its sync pill, with
// the demo teacher signed in after the student's scenes.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QCheckBox>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

// The demo teacher's window after its first sync.
qb::TeacherShell* teacherWindow(ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    return shell;
}

void settingsScenes(ScreensContext& c) {
    qb::TeacherShell* shell = teacherWindow(c);
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(qb::TeacherSection::settings);
    c.waitFor([&] { return c.find<qb::TeacherSettingsPage>() && c.find<qb::TeacherSettingsPage>()->isVisible(); },
              QStringLiteral("the settings page"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-settings"));

    // Chemistry's past questions: ticked, downloaded, then on this computer.
    auto row = [&] { return c.find<QWidget>(QStringLiteral("subject-4")); };
    c.waitFor([&] { return row() != nullptr; }, QStringLiteral("the Chemistry row"));
    row()->findChild<QCheckBox*>(QStringLiteral("subjectTick"))->click();
    c.waitFor([&] { return row() && row()->findChild<QWidget*>(QStringLiteral("subjectInstalled")); },
              QStringLiteral("Chemistry on this computer"), 120000);
    c.pause(400);
    c.save(QStringLiteral("teacher-settings-subject"));
}

void pillScenes(ScreensContext& c) {
    qb::TeacherShell* shell = teacherWindow(c);
    qb::TeacherApp* app = c.accounts().teacherApp();
    qb::test::FakeTeacherRoutes& routes = c.demo().teacherRoutes();
    qb::TeacherSyncPill* pill = shell->topBar()->pill();
    shell->nav().go(qb::TeacherSection::settings);
    c.waitFor([&] { return !app->syncRunning(); }, QStringLiteral("no sync running"), 60000);
    c.pause(500);
    c.save(QStringLiteral("teacher-pill-synced"));

    // The service answers late and then not at all: syncing, then offline
    // with a change waiting.
    routes.answer = [](const qb::Json&) {
        return std::optional(qb::test::FakeTeacherRoutes::Reply{.delayMs = 2500, .dropConnection = true});
    };
    QTest::mouseClick(pill, Qt::LeftButton);
    c.waitFor([&] { return app->syncStatus() == qb::SyncStatus::syncing; }, QStringLiteral("the sync to start"));
    c.pause(400);
    c.save(QStringLiteral("teacher-pill-syncing"));
    c.waitFor([&] { return app->syncStatus() == qb::SyncStatus::offline && !app->syncRunning(); },
              QStringLiteral("the pill to say offline"), 60000);
    qb::TAssessment test = app->newAssessment(QStringLiteral("test"), 2);
    test.title = QStringLiteral("Second term test, JSS 2 Mathematics");
    app->saveAssessment(test);
    c.waitFor([&] { return pill->text().startsWith(QStringLiteral("Offline · ")); },
              QStringLiteral("the waiting change on the pill"));
    c.pause(500);
    c.save(QStringLiteral("teacher-pill-offline"));

    // The service fails: the sync stops.
    routes.answer = [](const qb::Json&) {
        return std::optional(qb::test::FakeTeacherRoutes::Reply::json(qb::Json{{"message", "The demo broke."}}, 500));
    };
    c.waitFor([&] { return pill->clickable(); }, QStringLiteral("a pill that takes clicks"), 60000);
    QTest::mouseClick(pill, Qt::LeftButton);
    c.waitFor([&] { return app->syncStatus() == qb::SyncStatus::error && !app->syncRunning(); },
              QStringLiteral("the pill to say the sync stopped"), 60000);
    c.pause(500);
    c.save(QStringLiteral("teacher-pill-stopped"));

    // Back online: a click brings "Synced just now" back.
    routes.answer = nullptr;
    QTest::mouseClick(pill, Qt::LeftButton);
    c.waitFor([&] { return app->syncStatus() == qb::SyncStatus::idle && !app->syncRunning() && app->pendingCount() == 0; },
              QStringLiteral("the pill to say synced"), 60000);
    shell->nav().go(qb::TeacherSection::home);
    c.pause(400);
}

} // namespace

// After the student has signed out.
QB_SCREEN_SCENE(960, "teacher-settings", settingsScenes);
QB_SCREEN_SCENE(965, "teacher-pill", pillScenes);
