// The quadratic explorer, opened from its tile on the tools page at
// 1280 × 800, as it opens.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/quadratic/quadratic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void quadraticToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    qb::ToolHost* host = openTool(c, QStringLiteral("quadratic"));
    if (!qobject_cast<qb::quadratic::QuadraticTool*>(host->tool())) throw SceneFailed("the quadratic row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-quadratic-opening"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

QB_SCREEN_SCENE(579, "quadratic-tool", quadraticToolScenes);
