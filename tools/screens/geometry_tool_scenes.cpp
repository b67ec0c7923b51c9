// The geometry tool, opened from its tile on the tools page at 1280 × 800:
// the 75° construction mid-step with the compasses drawing an arc, the
// cyclic quadrilateral, and a two-leg bearings journey to explore.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/geometry/geometry_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void geometryToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("geometry"));
    auto* geometry = qobject_cast<qb::geometry::GeometryTool*>(host->tool());
    if (!geometry) throw SceneFailed("the geometry row opened something else");
    c.pause(600);
    geometry->labSet(QStringLiteral("construction"), QStringLiteral("a75"));
    for (int i = 0; i < 4; ++i) geometry->labPress(QStringLiteral("next_step"));
    // Held part-way through the fourth step: its second arc half drawn.
    geometry->run().draw().setValue(0.23);
    geometry->markNeedsRebuild();
    c.pause(400);
    c.save(QStringLiteral("tool-geometry-a75"));
    geometry->labSet(QStringLiteral("mode"), QStringLiteral("theorems"));
    geometry->labSet(QStringLiteral("theorem"), QStringLiteral("cyclic"));
    c.pause(400);
    c.save(QStringLiteral("tool-geometry-cyclic"));
    geometry->labSet(QStringLiteral("mode"), QStringLiteral("bearings"));
    c.pause(400);
    c.save(QStringLiteral("tool-geometry-bearings"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the chemistry and physics tools' scenes.
QB_SCREEN_SCENE(568, "geometry-tool", geometryToolScenes);
