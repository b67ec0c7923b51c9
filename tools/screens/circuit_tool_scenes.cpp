// The circuit lab in its three modes at 1280 × 800, opened from the tools
// page's tile: the parallel circuit with its moving current and readings
// table, the metre bridge balanced with a reading recorded, and a practice
// question with its figure and working.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "quillbrook_desktop/screens/tools/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void circuitToolScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(qb::Section::tools);
    c.waitFor([&] { return c.find<qb::ToolsPage>() != nullptr && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page"));
    c.pause(400);
    auto* tile = c.find<qb::ToolsPage>()->findChild<QWidget*>(QStringLiteral("toolTile:circuit"));
    if (!tile) throw SceneFailed("the tools page has no circuit tile");
    QTest::mouseClick(tile, Qt::LeftButton);
    qb::CircuitTool* tool = nullptr;
    c.waitFor(
        [&] {
            for (auto* each : c.app().findChildren<qb::CircuitTool*>())
                if (each->isVisible()) tool = each;
            return tool != nullptr;
        },
        QStringLiteral("the circuit lab"));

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

    qb::ToolHost* host = nullptr;
    for (QWidget* w = tool; w && !host; w = w->parentWidget()) host = qobject_cast<qb::ToolHost*>(w);
    if (!host) throw SceneFailed("the circuit lab is not in a tool host");
    host->controller()->stop();
    if (auto* stack = qb::PageStack::of(host)) stack->pop();
    c.waitFor([&] { return c.find<qb::ToolsPage>() && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page again"));
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the everyday tools.
QB_SCREEN_SCENE(556, "circuit-tool", circuitToolScenes);
