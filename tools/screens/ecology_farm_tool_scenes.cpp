// The ecology and farm calculations tools, opened from their tiles on the
// tools page at 1280 × 800: the grassland web with the snake picked, the
// pyramid of energy, quadrats thrown on the field, the Pearson square and
// the soil textural triangle.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/ecology/ecology_tool.h"
#include "quillbrook_desktop/screens/tools/farm/farm_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void ecologyFarmScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("ecology"));
    auto* ecology = qobject_cast<qb::ecology::EcologyTool*>(host->tool());
    if (!ecology) throw SceneFailed("the ecology row opened something else");
    c.pause(600);
    ecology->labSet(QStringLiteral("organism"), QStringLiteral("snake"));
    c.pause(400);
    c.save(QStringLiteral("tool-ecology-web"));
    ecology->labSet(QStringLiteral("mode"), QStringLiteral("pyramids"));
    ecology->labSet(QStringLiteral("kind"), QStringLiteral("energy"));
    c.pause(400);
    c.save(QStringLiteral("tool-ecology-energy"));
    ecology->labSet(QStringLiteral("mode"), QStringLiteral("sampling"));
    for (int i = 0; i < 5; ++i) ecology->labPress(QStringLiteral("throw"));
    c.pause(400);
    c.save(QStringLiteral("tool-ecology-quadrats"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("farm"));
    auto* farm = qobject_cast<qb::farm::FarmTool*>(host->tool());
    if (!farm) throw SceneFailed("the farm row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-farm-square"));
    farm->labSet(QStringLiteral("mode"), QStringLiteral("soil"));
    farm->labSet(QStringLiteral("sand"), 40);
    farm->labSet(QStringLiteral("silt"), 40);
    c.pause(400);
    c.save(QStringLiteral("tool-farm-triangle"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the chemistry tools' scenes.
QB_SCREEN_SCENE(576, "ecology-farm-tools", ecologyFarmScenes);
