// The laboratory apparatus tool, opened from its tile on the tools page at
// 1280 × 800: the gallery it opens on, the burette read from above, and
// chlorine dried with its jar full.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/apparatus/apparatus_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void apparatusToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("apparatus"));
    auto* tool = qobject_cast<qb::apparatus::ApparatusTool*>(host->tool());
    if (!tool) throw SceneFailed("the apparatus row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-apparatus-gallery"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("measuring"));
    tool->labSet(QStringLiteral("instrument"), QStringLiteral("burette"));
    tool->labSet(QStringLiteral("eye"), QStringLiteral("above"));
    c.pause(400);
    c.save(QStringLiteral("tool-apparatus-burette-above"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("gases"));
    tool->labSet(QStringLiteral("gas"), QStringLiteral("chlorine"));
    tool->labSet(QStringLiteral("dry"), true);
    tool->setFill(1);
    c.pause(400);
    c.save(QStringLiteral("tool-apparatus-chlorine-dried"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other chemistry tools' scenes.
QB_SCREEN_SCENE(567, "apparatus-tool", apparatusToolScenes);
