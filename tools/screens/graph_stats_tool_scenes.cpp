// The graphing calculator and the statistics tool, opened from their tiles on
// the tools page at 1280 × 800: the graph on opening with the pointer resting
// on the parabola, and the statistics of the grouped marks.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/graph/graph_tool.h"
#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void graphStatsScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("graph"));
    auto* graph = qobject_cast<qb::graph::GraphTool*>(host->tool());
    if (!graph) throw SceneFailed("the graph row opened something else");
    c.pause(600);
    // The pointer over the parabola at x = 2.5.
    qb::graph::GraphPlot* plot = graph->plot();
    const QPointF at = graph->state().view().toScreen(QSizeF(plot->size()), 2.5, 2.25);
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    c.pause(300);
    c.save(QStringLiteral("tool-graph-hover"));
    closeTool(c, host);
    c.pause(300);

    host = openTool(c, QStringLiteral("stats"));
    auto* stats = qobject_cast<qb::stats::StatsTool*>(host->tool());
    if (!stats) throw SceneFailed("the stats row opened something else");
    stats->labSet(QStringLiteral("mode"), QStringLiteral("grouped"));
    c.pause(1000);
    c.save(QStringLiteral("tool-stats-grouped"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the series tool's scenes.
QB_SCREEN_SCENE(569, "graph-stats-tools", graphStatsScenes);
