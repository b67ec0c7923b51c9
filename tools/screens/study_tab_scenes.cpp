// The Study page's other tabs, after the study road left wrong answers
// behind: the year × topic map with a square chosen, and the mistakes list.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/screens/study/mistakes_view.h"
#include "quillbrook_desktop/screens/study/topic_map.h"

#include <QAbstractButton>
#include <QTest>

namespace {

using qb::screens::ScreensContext;

void openStudyTab(ScreensContext& c, const QString& tab) {
    auto* entry = c.find<QWidget>(QStringLiteral("section-Study Mode"));
    if (!entry) throw qb::screens::SceneFailed("no Study Mode entry in the sidebar");
    QTest::mouseClick(entry, Qt::LeftButton);
    c.waitFor([&] { return c.find<QAbstractButton>(QStringLiteral("tab:") + tab) != nullptr; },
              QStringLiteral("the Study page's tabs"));
    QTest::mouseClick(c.find<QAbstractButton>(QStringLiteral("tab:") + tab), Qt::LeftButton);
    c.pause(300);
}

void topicMapScene(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);
    openStudyTab(c, QStringLiteral("map"));
    c.waitFor([&] { return c.find<qb::TopicMap>() != nullptr; }, QStringLiteral("the topic map"));
    c.pause(300);
    // The fullest square of the map.
    qb::MapCell* best = nullptr;
    for (qb::MapCell* cell : c.find<qb::TopicMap>()->findChildren<qb::MapCell*>())
        if (cell->isEnabled() && cell->isVisible() && (!best || cell->count() > best->count())) best = cell;
    if (!best) throw qb::screens::SceneFailed("no square to choose on the map");
    QTest::mouseClick(best, Qt::LeftButton, Qt::NoModifier, QPoint(14, 14));
    c.waitFor([&] { return c.find<QAbstractButton>(QStringLiteral("practiseThese")) != nullptr; },
              QStringLiteral("the square's details"));
    c.pause(400);
    c.save(QStringLiteral("study-map"));
    c.app().resize(windowSize);
}

void mistakesScene(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);
    openStudyTab(c, QStringLiteral("mistakes"));
    c.waitFor([&] { return c.find<qb::MistakesView>() != nullptr; }, QStringLiteral("the mistakes list"));
    c.pause(300);
    c.save(QStringLiteral("study-mistakes"));
    c.app().resize(windowSize);
}

} // namespace

QB_SCREEN_SCENE(510, "study-map", topicMapScene);
QB_SCREEN_SCENE(520, "study-mistakes", mistakesScene);
