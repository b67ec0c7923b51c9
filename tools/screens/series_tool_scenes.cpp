// The sequences and series tool, opened from its tile on the tools page at
// 1280 × 800: an arithmetic progression paired into twice its sum, a
// geometric progression with r = −1/2 swinging towards its sum to infinity,
// and Pascal's triangle at row 7.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/series/series_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void seriesToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("series"));
    auto* series = qobject_cast<qb::series::SeriesTool*>(host->tool());
    if (!series) throw SceneFailed("the series row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-series-ap-pairing"));
    series->labSet(QStringLiteral("mode"), QStringLiteral("gp"));
    series->labSet(QStringLiteral("gp_r"), QStringLiteral("-1/2"));
    series->labSet(QStringLiteral("gp_n"), 8);
    c.pause(400);
    c.save(QStringLiteral("tool-series-gp"));
    series->labSet(QStringLiteral("mode"), QStringLiteral("binomial"));
    series->labSet(QStringLiteral("n"), 7);
    c.pause(400);
    c.save(QStringLiteral("tool-series-pascal"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other mathematics tools' scenes.
QB_SCREEN_SCENE(567, "series-tool", seriesToolScenes);
