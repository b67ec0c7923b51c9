// The solutions and pH tool, opened from its tile on the tools page at
// 1280 × 800: the make mode, 0.1 mol/dm³ sodium hydroxide on the pH scale,
// and the neutralisation curve just past its end point.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/solutions/solutions_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void solutionsToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("solutions"));
    auto* tool = qobject_cast<qb::solutions::SolutionsTool*>(host->tool());
    if (!tool) throw SceneFailed("the solutions row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-solutions-make"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("ph"));
    tool->labSet(QStringLiteral("solution"), QStringLiteral("naoh"));
    tool->labSet(QStringLiteral("strength"), QStringLiteral("0.1"));
    c.pause(400);
    c.save(QStringLiteral("tool-solutions-ph"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("curve"));
    tool->labSet(QStringLiteral("added"), 25.5);
    c.pause(400);
    c.save(QStringLiteral("tool-solutions-curve"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the titration lab's scenes.
QB_SCREEN_SCENE(566, "solutions-tool", solutionsToolScenes);
