// The osmosis and the photosynthesis tools, opened from their tiles on the
// tools page at 1280 × 800: the osmometer after 30 minutes, the potato
// strips graph, the pondweed at 10 cm, and amylase denatured at 50 °C.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/osmosis/osmosis_tool.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void osmosisPhotosynthesisScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("osmosis"));
    auto* osmosis = qobject_cast<qb::osmosis::OsmosisTool*>(host->tool());
    if (!osmosis) throw SceneFailed("the osmosis row opened something else");
    c.pause(600);
    osmosis->labSet(QStringLiteral("mode"), QStringLiteral("osmosis"));
    osmosis->labSet(QStringLiteral("minutes"), 30);
    c.pause(400);
    c.save(QStringLiteral("tool-osmosis-osmometer"));
    osmosis->labSet(QStringLiteral("mode"), QStringLiteral("potato"));
    c.pause(400);
    c.save(QStringLiteral("tool-osmosis-potato"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("photosynthesis"));
    auto* photo = qobject_cast<qb::photo::PhotosynthesisTool*>(host->tool());
    if (!photo) throw SceneFailed("the photosynthesis row opened something else");
    c.pause(600);
    photo->labSet(QStringLiteral("distance"), 10);
    c.pause(400);
    c.save(QStringLiteral("tool-photosynthesis-pond"));
    photo->labSet(QStringLiteral("mode"), QStringLiteral("enzymes"));
    photo->labSet(QStringLiteral("e_temp"), 50);
    c.pause(400);
    c.save(QStringLiteral("tool-photosynthesis-denatured"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the chemistry tools' scenes.
QB_SCREEN_SCENE(567, "osmosis-photosynthesis-tools", osmosisPhotosynthesisScenes);
