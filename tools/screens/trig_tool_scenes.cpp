// The trigonometry tool, opened from its tile on the tools page at
// 1280 × 800: the cliff picture, any angle at 150° and the sine and cosine
// rules with their starting values.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/trig/trig_tool.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void trigToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("trig"));
    auto* tool = qobject_cast<qb::trig::TrigTool*>(host->tool());
    if (!tool) throw SceneFailed("the trigonometry row opened something else");
    c.pause(600);
    tool->labSet(QStringLiteral("scene"), QStringLiteral("depression"));
    c.pause(400);
    c.save(QStringLiteral("tool-trig-cliff"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("circle"));
    tool->labSet(QStringLiteral("angle"), 150);
    c.pause(400);
    c.save(QStringLiteral("tool-trig-any-angle"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("rules"));
    c.pause(400);
    c.save(QStringLiteral("tool-trig-rules"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the energy tool's scenes.
QB_SCREEN_SCENE(568, "trig-tool", trigToolScenes);
