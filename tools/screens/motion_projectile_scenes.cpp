// The motion tool and the projectile tool, opened from their tiles on the
// tools page at 1280 × 800: the graph mid-drive, the equations, and a 30°
// launch mid-flight with kept paths and its partner.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/motion/motion_tool.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void motionProjectileScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("motion"));
    auto* motion = qobject_cast<qb::motion::MotionTool*>(host->tool());
    if (!motion) throw SceneFailed("the motion row opened something else");
    c.pause(600);
    motion->setDriveValue(0.45);
    c.pause(400);
    c.save(QStringLiteral("tool-motion-graph"));
    motion->labSet(QStringLiteral("mode"), QStringLiteral("equations"));
    motion->labSet(QStringLiteral("equation"), QStringLiteral("s"));
    c.pause(400);
    c.save(QStringLiteral("tool-motion-equations"));
    closeTool(c, host);
    c.pause(400);

    host = openTool(c, QStringLiteral("projectile"));
    auto* projectile = qobject_cast<qb::projectile::ProjectileTool*>(host->tool());
    if (!projectile) throw SceneFailed("the projectile row opened something else");
    c.pause(600);
    for (const int angle : {15, 45, 70}) {
        projectile->labSet(QStringLiteral("angle"), angle);
        projectile->launch();
    }
    projectile->labSet(QStringLiteral("angle"), 30);
    projectile->labSet(QStringLiteral("partner"), true);
    projectile->launch();
    projectile->setMoment(0.55);
    c.pause(400);
    c.save(QStringLiteral("tool-projectile-flight"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the density and vernier tools' scenes.
QB_SCREEN_SCENE(560, "motion-projectile-tools", motionProjectileScenes);
