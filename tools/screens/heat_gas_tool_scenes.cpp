// The heat lab and the gas-laws tool, opened from their tiles on the tools
// page at 1280 × 800: the heating curve part way through the boiling, a
// block settling in a calorimeter, and the gas under Boyle's law and under
// Charles's law.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/gas/gas_tool.h"
#include "quillbrook_desktop/screens/tools/heat/heat_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void heatGasToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("heat"));
    auto* heat = qobject_cast<qb::heat::HeatTool*>(host->tool());
    if (!heat) throw SceneFailed("the heat row opened something else");
    // Part way through the boiling: the flame lit, bubbles and steam.
    heat->labSet(QStringLiteral("heat_supplied"), 62);
    c.pause(600);
    c.save(QStringLiteral("tool-heat-curve"));
    heat->labSet(QStringLiteral("mode"), QStringLiteral("mixtures"));
    heat->labSet(QStringLiteral("metal"), QStringLiteral("aluminium"));
    heat->labSet(QStringLiteral("cup"), 0.1);
    c.pause(400);
    c.save(QStringLiteral("tool-heat-mixtures"));
    closeTool(c, host);
    c.pause(300);

    host = openTool(c, QStringLiteral("gas"));
    auto* gas = qobject_cast<qb::gas::GasTool*>(host->tool());
    if (!gas) throw SceneFailed("the gas row opened something else");
    gas->labSet(QStringLiteral("volume"), 0.5);
    c.pause(600);
    c.save(QStringLiteral("tool-gas-boyle"));
    gas->labSet(QStringLiteral("law"), QStringLiteral("charles"));
    gas->labSet(QStringLiteral("temperature"), 450);
    c.pause(400);
    c.save(QStringLiteral("tool-gas-charles"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the waves tool's scenes.
QB_SCREEN_SCENE(559, "heat-gas-tools", heatGasToolScenes);
