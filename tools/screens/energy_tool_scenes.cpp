// The energy changes tool, opened from its tile on the tools page at
// 1280 × 800: ethanol burnt under the copper can with heat lost, the energy
// ladder of ammonia breaking up, and the Hess cycle of methane burning from
// formation data.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/energy/energy_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void energyToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("energy"));
    auto* energy = qobject_cast<qb::energy::EnergyTool*>(host->tool());
    if (!energy) throw SceneFailed("the energy row opened something else");
    c.pause(600);
    energy->labSet(QStringLiteral("experiment"), QStringLiteral("combustion"));
    energy->labSet(QStringLiteral("fuel"), QStringLiteral("ethanol"));
    energy->labSet(QStringLiteral("losses"), true);
    c.pause(400);
    c.save(QStringLiteral("tool-energy-burning"));
    energy->labSet(QStringLiteral("mode"), QStringLiteral("bonds"));
    energy->labSet(QStringLiteral("reaction"), QStringLiteral("split"));
    c.pause(400);
    c.save(QStringLiteral("tool-energy-ladder"));
    energy->labSet(QStringLiteral("mode"), QStringLiteral("hess"));
    energy->labSet(QStringLiteral("cycle"), QStringLiteral("burning"));
    c.pause(400);
    c.save(QStringLiteral("tool-energy-cycle"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other chemistry tools' scenes.
QB_SCREEN_SCENE(566, "energy-tool", energyToolScenes);
