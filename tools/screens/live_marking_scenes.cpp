// The teacher's live page with a candidate watched and its two dialogs, and
// the marking page, with the demo teacher signed in after the student's
// scenes.
#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/live/live_page.h"
#include "quillbrook_desktop/teacher/pages/live/live_watch.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/demo/demo_live.h"
#include "testkit/demo/demo_service.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

QDialog* shownDialog(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* d = qobject_cast<QDialog*>(w)) return d;
    return nullptr;
}

void runItem(qb::LivePage* page, qint64 studentId, const QString& key) {
    QMenu* menu = page->openMenu(studentId);
    if (!menu) throw SceneFailed("no menu for that candidate");
    for (QAction* action : menu->actions())
        if (action->data().toString() == key) {
            action->trigger();
            return;
        }
    throw SceneFailed(("no menu item " + key).toStdString());
}

void liveScenes(ScreensContext& c) {
    c.demo().live().startOver();
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(qb::TeacherSection::live);
    qb::LivePage* page = nullptr;
    c.waitFor([&] { return (page = c.find<qb::LivePage>()) && page->rows().has_value(); },
              QStringLiteral("the live page with its candidates"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-live"));

    page->noticeBox()->setText(QStringLiteral("Question 7: read kg as g"));
    qb::spawn(page->sendNotice(), "scene notice");
    c.waitFor([&] { return page->noticeBox()->text().isEmpty() && !page->sending(); }, QStringLiteral("the notice sent"));

    runItem(page, 201, QStringLiteral("watch"));
    c.waitFor([&] { return page->watch() && page->watch()->lastFrameMs && page->watch()->camera; },
              QStringLiteral("the first pictures of Adaeze"), 20000);
    c.pause(800);
    c.save(QStringLiteral("teacher-live-watch"));

    runItem(page, 202, QStringLiteral("add_time"));
    QDialog* minutes = nullptr;
    c.waitFor([&] { return (minutes = shownDialog(QStringLiteral("addTimeDialog"))) != nullptr; },
              QStringLiteral("the add-time dialog"));
    c.pause(400);
    c.save(QStringLiteral("teacher-live-add-time"));
    // Ten minutes more, the box's own value.
    auto* add = minutes->findChild<QPushButton*>(QStringLiteral("addMinutes"));
    if (!add) throw SceneFailed("no Add button");
    add->click();
    // Through the exam server when the teacher is signed in there, else online.
    auto added = [&]() -> std::optional<qb::Json> {
        for (qb::test::FakeLiveRoutes* routes : {&c.demo().live().serviceRoutes(), &c.demo().live().examServerRoutes()})
            if (const auto acts = routes->postedTo(QStringLiteral("act")); !acts.isEmpty()) return acts.last().body;
        return std::nullopt;
    };
    c.waitFor([&] { return added().has_value(); }, QStringLiteral("the time added"));
    if (added()->value("minutes", 0) != 10) throw SceneFailed("the time added was not 10 minutes");
    c.pause(600);

    runItem(page, 203, QStringLiteral("allow_exit"));
    QDialog* ask = nullptr;
    c.waitFor([&] { return (ask = shownDialog(QStringLiteral("liveConfirm"))) != nullptr; },
              QStringLiteral("the exit confirmation"));
    ask->accept();
    QDialog* code = nullptr;
    c.waitFor([&] { return (code = shownDialog(QStringLiteral("exitCodeDialog"))) != nullptr; },
              QStringLiteral("the exit-code dialog"));
    c.pause(400);
    c.save(QStringLiteral("teacher-live-exit-code"));
    code->accept();
    qb::spawn(page->stopWatch(), "scene stop");
    c.waitFor([&] { return !page->watch(); }, QStringLiteral("the watch ended"));
    shell->nav().go(qb::TeacherSection::home);
    c.pause(300);
}

void markingScenes(ScreensContext& c) {
    c.teacherSignedIn();
    qb::TeacherApp* app = c.accounts().teacherApp();
    std::optional<qb::TAssessment> chemistry;
    c.waitFor([&] { return (chemistry = app->assessment(QStringLiteral("demo-ta-1"))).has_value(); },
              QStringLiteral("the sample chemistry test"), 60000);
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw SceneFailed("no page stack");
    auto* page = new qb::MarkingPage(*chemistry);
    (void)stack->push(page);
    c.waitFor([&] { return page->isVisible() && !page->rows().isEmpty(); }, QStringLiteral("the marking page"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-marking"));
    stack->pop();
    c.pause(300);
}

} // namespace

// After the student has signed out.
QB_SCREEN_SCENE(970, "teacher-live", liveScenes);
QB_SCREEN_SCENE(975, "teacher-marking", markingScenes);
