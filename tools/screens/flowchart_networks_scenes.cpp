// The flowchart tool and the networks and files tool, opened from their
// tiles on the tools page at 1280 × 800: the sum chart stopped mid-loop, the
// symbols, a practice question with its chart; and each networks mode.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/flowchart/flowchart_tool.h"
#include "quillbrook_desktop/screens/tools/networks/networks_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void flowchartToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("flowchart"));
    auto* tool = qobject_cast<qb::flowchart::FlowchartTool*>(host->tool());
    if (!tool) throw SceneFailed("the flowchart row opened something else");
    tool->labSet(QStringLiteral("n"), 4);
    // Into the loop's second turn: SUM = SUM + I has just run.
    for (int i = 0; i < 8; ++i) tool->labPress(QStringLiteral("step"));
    c.pause(500);
    c.save(QStringLiteral("tool-flowchart-run"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("symbols"));
    c.pause(400);
    c.save(QStringLiteral("tool-flowchart-symbols"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    for (int n = 0; n < 50 && !tool->question().chart; ++n) tool->labPress(QStringLiteral("new_question"));
    c.pause(400);
    c.save(QStringLiteral("tool-flowchart-practice"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

void networksToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("networks"));
    auto* tool = qobject_cast<qb::networks::NetworksTool*>(host->tool());
    if (!tool) throw SceneFailed("the networks row opened something else");
    tool->labSet(QStringLiteral("topology"), QStringLiteral("mesh"));
    tool->labSet(QStringLiteral("fault"), QStringLiteral("cable"));
    tool->labPress(QStringLiteral("send"));
    c.pause(2000);
    c.save(QStringLiteral("tool-networks-network"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("sizes"));
    c.pause(1000);
    c.save(QStringLiteral("tool-networks-sizes"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("files"));
    tool->labSet(QStringLiteral("organisation"), QStringLiteral("indexed"));
    c.pause(1500);
    c.save(QStringLiteral("tool-networks-files"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    c.pause(400);
    c.save(QStringLiteral("tool-networks-practice"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other computing tools' scenes.
QB_SCREEN_SCENE(568, "flowchart-tool", flowchartToolScenes);
QB_SCREEN_SCENE(568, "networks-tool", networksToolScenes);
