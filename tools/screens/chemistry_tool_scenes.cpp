// The molar tool as it opens, and the equation balancer on its ionic
// example, both opened from the tools page as a student opens them.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"
#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void chemistryToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("molar"));
    if (!qobject_cast<qb::MolarTool*>(host->tool())) throw SceneFailed("the molar row opened something else");
    c.pause(800);
    c.save(QStringLiteral("tool-molar-opening"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("balancer"));
    auto* balancer = qobject_cast<qb::BalancerTool*>(host->tool());
    if (!balancer) throw SceneFailed("the balancer row opened something else");
    balancer->labSet(QStringLiteral("equation"), QStringLiteral("MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O"));
    balancer->labPress(QStringLiteral("balance"));
    c.pause(900);
    c.save(QStringLiteral("tool-balancer-ionic"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the everyday tools.
QB_SCREEN_SCENE(556, "chemistry-tools", chemistryToolScenes);
