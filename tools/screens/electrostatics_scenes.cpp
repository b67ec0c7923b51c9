// The electrostatics tool, opened from its tile on the tools page at
// 1280 × 800: like charges with their field lines, the electroscope earthed
// with a rod near, the mixed capacitor bank and mica between the plates.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void electrostaticsScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("electrostatics"));
    auto* tool = qobject_cast<qb::electrostatics::ElectrostaticsTool*>(host->tool());
    if (!tool) throw SceneFailed("the electrostatics row opened something else");
    c.pause(600);
    tool->labSet(QStringLiteral("q1"), 4);
    tool->labSet(QStringLiteral("q2"), 3);
    c.pause(400);
    c.save(QStringLiteral("tool-electrostatics-like-charges"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("electroscope"));
    tool->labSet(QStringLiteral("rod"), QStringLiteral("negative"));
    tool->labSet(QStringLiteral("earthed"), true);
    c.pause(400);
    c.save(QStringLiteral("tool-electrostatics-electroscope-earthed"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("capacitors"));
    tool->labSet(QStringLiteral("joined"), QStringLiteral("mixed"));
    c.pause(400);
    c.save(QStringLiteral("tool-electrostatics-mixed-bank"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("plates"));
    tool->labSet(QStringLiteral("dielectric"), QStringLiteral("mica"));
    c.pause(400);
    c.save(QStringLiteral("tool-electrostatics-mica-plates"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the density and vernier tools' scenes.
QB_SCREEN_SCENE(558, "electrostatics-tool", electrostaticsScenes);
