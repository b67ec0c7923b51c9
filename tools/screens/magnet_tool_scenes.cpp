// The electromagnetism tool, opened from its tile on the tools page at
// 1280 × 800: the solenoid, two magnets with north poles facing, the force
// on a wire and the transformer.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/magnet/magnet_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void magnetToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("magnet"));
    auto* magnet = qobject_cast<qb::magnet::MagnetTool*>(host->tool());
    if (!magnet) throw SceneFailed("the magnet row opened something else");
    c.pause(600);
    magnet->labSet(QStringLiteral("source"), QStringLiteral("solenoid"));
    c.pause(400);
    c.save(QStringLiteral("tool-magnet-solenoid"));
    magnet->labSet(QStringLiteral("source"), QStringLiteral("repel"));
    c.pause(400);
    c.save(QStringLiteral("tool-magnet-repel"));
    magnet->labSet(QStringLiteral("mode"), QStringLiteral("force"));
    c.pause(400);
    c.save(QStringLiteral("tool-magnet-force"));
    magnet->labSet(QStringLiteral("mode"), QStringLiteral("transformer"));
    c.pause(400);
    c.save(QStringLiteral("tool-magnet-induction"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the density and vernier tools' scenes.
QB_SCREEN_SCENE(558, "magnet-tool", magnetToolScenes);
