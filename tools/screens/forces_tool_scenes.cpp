// The forces and momentum tool, opened from its tile on the tools page, shot
// in each of its five modes at 1280 × 800: the slope at 30° and the
// momentum mode at the moment the trolleys meet.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/forces/forces_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void forcesToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    qb::ToolHost* host = openTool(c, QStringLiteral("forces"));
    auto* tool = qobject_cast<qb::ForcesTool*>(host->tool());
    if (!tool) throw SceneFailed("the forces row opened something else");
    c.pause(600);

    const std::pair<const char*, const char*> shots[] = {{"vectors", "tool-forces-vectors"},
                                                         {"newton", "tool-forces-newton"},
                                                         {"momentum", "tool-forces-momentum"},
                                                         {"circle", "tool-forces-circle"},
                                                         {"practise", "tool-forces-practise"}};
    for (const auto& [mode, name] : shots) {
        tool->labSet(QStringLiteral("mode"), QString::fromLatin1(mode));
        if (QByteArrayView(mode) == "newton") tool->labSet(QStringLiteral("slope"), 30);
        if (QByteArrayView(mode) == "momentum") tool->labSet(QStringLiteral("moment"), 1.5);
        c.pause(500);
        c.save(QString::fromLatin1(name));
    }
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the everyday tools' scenes.
QB_SCREEN_SCENE(556, "forces-tool", forcesToolScenes);
