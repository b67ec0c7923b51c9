#include "quillbrook/ui/app_lifecycle.h"
#include "testkit/async.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(AppLifecycle, TheStrongestReadingDecides) {
    struct Row {
        Qt::ApplicationState application;
        bool minimised;
        bool exposed;
        Lifecycle state;
    };
    const Row rows[] = {
        {Qt::ApplicationActive, false, true, Lifecycle::resumed},
        {Qt::ApplicationInactive, false, true, Lifecycle::inactive},
        {Qt::ApplicationActive, true, true, Lifecycle::hidden},
        {Qt::ApplicationInactive, false, false, Lifecycle::hidden},
        {Qt::ApplicationHidden, false, true, Lifecycle::hidden},
        {Qt::ApplicationSuspended, true, false, Lifecycle::paused},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AppLifecycle::stateFor(row.application, row.minimised, row.exposed), row.state)
            << row.application << " minimised " << row.minimised << " exposed " << row.exposed;
}

TEST(AppLifecycle, FollowsTheWindowAndIgnoresItsOwnDialogs) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    AppLifecycle source(&window);
    QList<Lifecycle> seen;
    QObject::connect(&source, &LifecycleSource::changed, [&](Lifecycle s) { seen.append(s); });
    EXPECT_EQ(source.state(), Lifecycle::resumed);

    QDialog dialog(&window);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
    EXPECT_TRUE(seen.isEmpty()) << "a dialog of the application keeps it active";
    dialog.close();

    window.showMinimized();
    ASSERT_TRUE(test::waitUntil([&] { return source.state() == Lifecycle::hidden; }));
    window.showNormal();
    window.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return source.state() == Lifecycle::resumed; }));
    EXPECT_EQ(seen.first(), Lifecycle::hidden);
    EXPECT_EQ(seen.last(), Lifecycle::resumed);
}

} // namespace
} // namespace qb
