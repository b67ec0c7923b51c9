// The calculator and the unit converter, opened from the tools page as a
// student opens them: the calculator part-way through its "Degrees and
// radians" demonstration (ring and bubble), then the converter on Density.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/units_tool.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void everydayToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("calculator"));
    auto* calculator = qobject_cast<qb::CalculatorTool*>(host->tool());
    if (!calculator) throw SceneFailed("the calculator row opened something else");
    calculator->frame()->playDemo(0);
    // The second step: radians, its answer in the working, the ring on it.
    // The demonstration keeps its real pace (its pauses are timers), which a
    // loaded machine stretches several times over: wait long, and say where
    // it stood if it never got there.
    try {
        c.waitFor([&] { return calculator->working().size() >= 2 && host->ring(); },
                  QStringLiteral("the demonstration's second step"), 240000);
    } catch (const SceneFailed&) {
        throw SceneFailed(QStringLiteral("the demonstration stopped at step %1 (playing %2, %3 worked lines)")
                              .arg(host->controller()->stepIndex())
                              .arg(host->controller()->playing())
                              .arg(calculator->working().size())
                              .toStdString());
    }
    c.pause(900);
    c.save(QStringLiteral("tool-calculator-demo"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("units"));
    auto* units = qobject_cast<qb::UnitsTool*>(host->tool());
    if (!units) throw SceneFailed("the units row opened something else");
    units->labSet(QStringLiteral("quantity"), QStringLiteral("density"));
    units->labSet(QStringLiteral("value"), QStringLiteral("2.7"));
    c.pause(800);
    c.save(QStringLiteral("tool-units-density"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// Right after the tools page's own scenes.
QB_SCREEN_SCENE(555, "everyday-tools", everydayToolScenes);
