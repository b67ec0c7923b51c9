// The food tests and nerves tools, opened from their tiles on the tools page
// at 1280 × 800: milk with Benedict's solution, the microscope at ×400 with
// the fine knob picked, the reflex arc mid-run, and a long-sighted eye
// looking near through its convex lens.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/foodtests/foodtests_tool.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void foodTestsNervesScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("foodtests"));
    auto* food = qobject_cast<qb::foodtests::FoodTestsTool*>(host->tool());
    if (!food) throw SceneFailed("the food tests row opened something else");
    food->labSet(QStringLiteral("food"), QStringLiteral("milk"));
    food->labSet(QStringLiteral("test"), QStringLiteral("benedict"));
    c.pause(500);
    c.save(QStringLiteral("tool-foodtests-milk-benedict"));
    food->labSet(QStringLiteral("mode"), QStringLiteral("microscope"));
    food->labSet(QStringLiteral("objective"), QStringLiteral("40"));
    food->labSet(QStringLiteral("part"), QStringLiteral("fine"));
    c.pause(500);
    c.save(QStringLiteral("tool-foodtests-microscope"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("nerves"));
    auto* nerves = qobject_cast<qb::nerves::NervesTool*>(host->tool());
    if (!nerves) throw SceneFailed("the nerves row opened something else");
    nerves->labPress(QStringLiteral("fire"));
    c.pause(2000);  // the impulse on its way along the sensory neurone
    c.save(QStringLiteral("tool-nerves-reflex-arc"));
    nerves->labSet(QStringLiteral("mode"), QStringLiteral("eye"));
    nerves->labSet(QStringLiteral("sight"), QStringLiteral("long"));
    nerves->labSet(QStringLiteral("object"), QStringLiteral("near"));
    nerves->labSet(QStringLiteral("glasses"), true);
    c.pause(500);
    c.save(QStringLiteral("tool-nerves-long-sight"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the chemistry tools' scenes.
QB_SCREEN_SCENE(567, "foodtests-nerves-tools", foodTestsNervesScenes);
