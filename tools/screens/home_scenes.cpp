// The student's everyday pages: home after signing in, today's set started
// from the hero, and, once the practice scenes have left some history, the
// progress, history (a past sitting reviewed) and achievements pages.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/home/achievements_page.h"
#include "quillbrook_desktop/screens/home/history_page.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "quillbrook_desktop/screens/home/progress_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

namespace {

using qb::screens::ScreensContext;

qb::Shell& shell(ScreensContext& c) {
    auto* found = c.find<qb::Shell>();
    if (!found) throw qb::screens::SceneFailed("the student shell is not shown");
    return *found;
}

template <class Page>
Page& show(ScreensContext& c, qb::Section section, const QString& what) {
    shell(c).nav().go(section);
    c.waitFor([&] { return c.find<Page>() != nullptr && c.find<Page>()->isVisible(); }, what);
    c.pause(900);
    return *c.find<Page>();
}

void backToShell(ScreensContext& c) {
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    stack->popUntilFirst();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() <= 1;
    }, QStringLiteral("the shell again"));
}

void homeScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    show<qb::HomePage>(c, qb::Section::home, QStringLiteral("the home page"));
    c.save(QStringLiteral("home"));

    auto* button = c.find<qb::HomePage>()->findChild<QAbstractButton*>(QStringLiteral("heroButton"));
    if (!button) throw qb::screens::SceneFailed("the hero has no button");
    QTest::mouseClick(button, Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::DailyPage>() && c.find<qb::DailyPage>()->card(); }, QStringLiteral("today's set"));
    c.pause(700);
    c.save(QStringLiteral("home-daily-started"));
    backToShell(c);
}

void trackScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    show<qb::ProgressPage>(c, qb::Section::progress, QStringLiteral("the progress page"));
    c.pause(1000); // the chart's rise
    c.save(QStringLiteral("progress"));

    qb::HistoryPage& history = show<qb::HistoryPage>(c, qb::Section::history, QStringLiteral("the history page"));
    c.save(QStringLiteral("history"));
    auto* action = history.findChild<QAbstractButton*>(QStringLiteral("rowAction"));
    if (!action) throw qb::screens::SceneFailed("no past sitting to open");
    QTest::mouseClick(action, Qt::LeftButton);
    auto* stack = c.find<qb::PageStack>();
    c.waitFor([&] { return stack->depth() > 1; }, QStringLiteral("the past sitting"));
    c.pause(900);
    c.save(QStringLiteral("history-past-sitting"));
    backToShell(c);

    show<qb::AchievementsPage>(c, qb::Section::achievements, QStringLiteral("the achievements page"));
    c.save(QStringLiteral("achievements"));
    show<qb::HomePage>(c, qb::Section::home, QStringLiteral("the home page"));
}

} // namespace

QB_SCREEN_SCENE(320, "home", homeScenes);
// After the practice scenes have left some history, before the exam room.
QB_SCREEN_SCENE(872, "progress-history-achievements", trackScenes);
