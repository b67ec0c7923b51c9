// The density and pressure tool and the vernier and micrometer tool, opened
// from their tiles on the tools page at 1280 × 800: the three density
// drawings, then each instrument with a zero error and its reading shown.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/density/density_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_tool.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void densityVernierScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("density"));
    auto* density = qobject_cast<qb::density::DensityTool*>(host->tool());
    if (!density) throw SceneFailed("the density row opened something else");
    c.pause(600);
    density->labSet(QStringLiteral("block"), QStringLiteral("ice"));
    c.pause(400);
    c.save(QStringLiteral("tool-density-tank"));
    density->labSet(QStringLiteral("mode"), QStringLiteral("pressure"));
    density->labSet(QStringLiteral("depth"), 60);
    c.pause(400);
    c.save(QStringLiteral("tool-density-pressure"));
    density->labSet(QStringLiteral("mode"), QStringLiteral("upthrust"));
    c.pause(400);
    c.save(QStringLiteral("tool-density-upthrust"));
    closeTool(c, host);
    c.pause(400);

    host = openTool(c, QStringLiteral("vernier"));
    auto* vernier = qobject_cast<qb::vernier::VernierTool*>(host->tool());
    if (!vernier) throw SceneFailed("the vernier row opened something else");
    c.pause(600);
    vernier->setWithZeroError(true);
    vernier->showGauge({false, 237, -3});
    vernier->showMe();
    c.pause(500);
    c.save(QStringLiteral("tool-vernier-caliper"));
    vernier->setMicrometer(true);
    vernier->showGauge({true, 578, 3});
    vernier->showMe();
    c.pause(500);
    c.save(QStringLiteral("tool-vernier-micrometer"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the forces tool's scenes.
QB_SCREEN_SCENE(557, "density-vernier-tools", densityVernierScenes);
