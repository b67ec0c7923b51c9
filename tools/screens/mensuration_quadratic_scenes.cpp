// The mensuration tool and the quadratic explorer, opened from their tiles
// on the tools page at 1280 × 800: the cone's net, a 120° sector, and the
// explorer as it opens.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/mensuration/mensuration_tool.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void mensurationQuadraticScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    {
        qb::ToolHost* host = openTool(c, QStringLiteral("mensuration"));
        auto* tool = qobject_cast<qb::mensuration::MensurationTool*>(host->tool());
        if (!tool) throw SceneFailed("the mensuration row opened something else");
        c.pause(600);
        tool->labSet(QStringLiteral("solid"), QStringLiteral("cone"));
        tool->labSet(QStringLiteral("view"), QStringLiteral("net"));
        c.pause(400);
        c.save(QStringLiteral("tool-mensuration-cone-net"));
        tool->labSet(QStringLiteral("mode"), QStringLiteral("circles"));
        tool->labSet(QStringLiteral("theta"), 120);
        c.pause(400);
        c.save(QStringLiteral("tool-mensuration-sector"));
        closeTool(c, host);
        c.pause(400);
    }
    qb::ToolHost* host = openTool(c, QStringLiteral("quadratic"));
    if (!qobject_cast<qb::quadratic::QuadraticTool*>(host->tool())) throw SceneFailed("the quadratic row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-quadratic-opening"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

QB_SCREEN_SCENE(579, "mensuration-quadratic-tools", mensurationQuadraticScenes);
