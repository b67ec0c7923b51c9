// The circuit lab in its three modes at 1280 × 800, opened from the tools
// page's tile: the parallel circuit with its moving current and readings
// table, the metre bridge balanced with a reading recorded, and a practice
// question with its figure and working.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using namespace qb::screens;

void circuitToolScenes(ScreensContext& c) {
    showToolsPage(c);
    c.pause(400);
    qb::ToolHost* host = openTool(c, QStringLiteral("circuit"));
    auto* tool = qobject_cast<qb::CircuitTool*>(host->tool());
    if (!tool) throw SceneFailed("the circuit row opened something else");

    tool->labSet(QStringLiteral("layout"), QStringLiteral("parallel"));
    c.pause(900);  // the dots move on
    c.save(QStringLiteral("tool-circuit-parallel"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("bridge"));
    tool->labPress(QStringLiteral("to_balance"));
    tool->labPress(QStringLiteral("record"));
    c.pause(600);
    c.save(QStringLiteral("tool-circuit-bridge"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    while (tool->question().kind != 2) tool->practice().nextQuestion();
    tool->practice().showMe();
    c.pause(600);
    c.save(QStringLiteral("tool-circuit-practise"));

    closeTool(c, host);
    studentShell(c).nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the tools page, before the everyday tools.
QB_SCREEN_SCENE(552, "circuit-tool", circuitToolScenes);
