// The simple machines tool, opened from its tile on the tools page, shot at
// 1280 × 800: the beam turning clockwise (C moved out to 35 cm, the tilt
// settled), then each of the five machines.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/machines/machines_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void machinesToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    qb::ToolHost* host = openTool(c, QStringLiteral("machines"));
    auto* tool = qobject_cast<qb::MachinesTool*>(host->tool());
    if (!tool) throw SceneFailed("the machines row opened something else");
    c.pause(600);

    if (!tool->labSet(QStringLiteral("dist_c"), 35)) throw SceneFailed("the machines tool refused C at 35 cm");
    c.pause(900);  // the tilt settles in half a second
    c.save(QStringLiteral("tool-machines-beam-clockwise"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("machines"));
    for (const char* machine : {"lever", "pulley", "incline", "wheel", "screw"}) {
        if (!tool->labSet(QStringLiteral("machine"), QString::fromLatin1(machine)))
            throw SceneFailed(std::string("the machines tool refused ") + machine);
        c.pause(500);
        c.save(QStringLiteral("tool-machines-") + QString::fromLatin1(machine));
    }
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(557, "machines-tool", machinesToolScenes);
