// The radioactivity and optics tools, opened from their tiles on the tools
// page at 1280 × 800: a half-life play under way, an alpha decay's equation,
// and the converging lens with the object at 30 cm and at 5 cm.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/nuclear/nuclear_tool.h"
#include "quillbrook_desktop/screens/tools/optics/optics_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void nuclearOpticsScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("nuclear"));
    auto* nuclear = qobject_cast<qb::nuclear::NuclearTool*>(host->tool());
    if (!nuclear) throw SceneFailed("the nuclear row opened something else");
    c.pause(600);
    nuclear->labSet(QStringLiteral("half_lives"), 2.2);
    nuclear->labPress(QStringLiteral("watch"));
    c.pause(500);
    c.save(QStringLiteral("tool-nuclear-half-life"));
    if (nuclear->playing()) nuclear->labPress(QStringLiteral("watch"));
    nuclear->labSet(QStringLiteral("mode"), QStringLiteral("equations"));
    nuclear->labPress(QStringLiteral("alpha"));
    c.pause(400);
    c.save(QStringLiteral("tool-nuclear-alpha"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("optics"));
    auto* optics = qobject_cast<qb::optics::OpticsTool*>(host->tool());
    if (!optics) throw SceneFailed("the optics row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-optics-u30"));
    optics->labSet(QStringLiteral("u"), 5);
    c.pause(400);
    c.save(QStringLiteral("tool-optics-u5"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the electromagnetism tool's scenes.
QB_SCREEN_SCENE(559, "nuclear-optics-tools", nuclearOpticsScenes);
