// The map reading tool, opened from its tile on the tools page, shot at
// 1280 × 800 in its scale and grid modes, relief with the valley, the
// section across the hill and practise.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/map/map_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void mapToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    qb::ToolHost* host = openTool(c, QStringLiteral("map"));
    auto* tool = qobject_cast<qb::MapTool*>(host->tool());
    if (!tool) throw SceneFailed("the map row opened something else");
    c.pause(600);

    const struct {
        const char* mode;
        const char* control;
        const char* value;
        const char* name;
    } shots[] = {{"scale", nullptr, nullptr, "tool-map-scale"},
                 {"grid", nullptr, nullptr, "tool-map-grid"},
                 {"relief", "landform", "valley", "tool-map-relief-valley"},
                 {"section", "section", "hill", "tool-map-section-hill"},
                 {"practise", nullptr, nullptr, "tool-map-practise"}};
    for (const auto& shot : shots) {
        if (!tool->labSet(QStringLiteral("mode"), QString::fromLatin1(shot.mode)))
            throw SceneFailed(std::string("the map tool refused the mode ") + shot.mode);
        if (shot.control && !tool->labSet(QString::fromLatin1(shot.control), QString::fromLatin1(shot.value)))
            throw SceneFailed(std::string("the map tool refused ") + shot.value);
        c.pause(500);
        c.save(QString::fromLatin1(shot.name));
    }
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(557, "map-tool", mapToolScenes);
