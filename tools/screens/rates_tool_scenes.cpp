// The rates and equilibrium tool, opened from its tile on the tools page at
// 1280 × 800: a powder run half done beside the kept curve of chips, the
// energy profile with a catalyst, and nitrogen dioxide after two changes.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/rates/rates_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void ratesToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("rates"));
    auto* rates = qobject_cast<qb::rates::RatesTool*>(host->tool());
    if (!rates) throw SceneFailed("the rates row opened something else");
    c.pause(600);
    rates->labPress(QStringLiteral("keep"));
    rates->labSet(QStringLiteral("size"), QStringLiteral("powder"));
    rates->setTime(15);
    c.pause(400);
    c.save(QStringLiteral("tool-rates-run"));
    rates->labSet(QStringLiteral("mode"), QStringLiteral("energy"));
    rates->labSet(QStringLiteral("catalyst"), true);
    c.pause(400);
    c.save(QStringLiteral("tool-rates-energy"));
    rates->labSet(QStringLiteral("mode"), QStringLiteral("equilibrium"));
    rates->labSet(QStringLiteral("equilibrium"), QStringLiteral("no2"));
    rates->labPress(QStringLiteral("hotter"));
    rates->labPress(QStringLiteral("less_pressure"));
    c.pause(400);
    c.save(QStringLiteral("tool-rates-equilibrium"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other chemistry and physics tools' scenes.
QB_SCREEN_SCENE(561, "rates-tool", ratesToolScenes);
