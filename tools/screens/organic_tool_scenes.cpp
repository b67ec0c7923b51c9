// The organic chemistry tool, opened from its tile on the tools page at
// 1280 × 800: the molecule it opens on, the hexanes, bromine water halfway
// through its change, and an answered question.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/organic/organic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void organicToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("organic"));
    auto* organic = qobject_cast<qb::organic::OrganicTool*>(host->tool());
    if (!organic) throw SceneFailed("the organic row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-organic-build"));
    organic->labSet(QStringLiteral("mode"), QStringLiteral("isomers"));
    organic->labSet(QStringLiteral("set"), QStringLiteral("hexanes"));
    c.pause(400);
    c.save(QStringLiteral("tool-organic-isomers"));
    organic->labSet(QStringLiteral("mode"), QStringLiteral("reactions"));
    organic->setTween(0.5);
    c.pause(400);
    c.save(QStringLiteral("tool-organic-bromine"));
    organic->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    organic->practice().pick(organic->question().correct);
    c.pause(400);
    c.save(QStringLiteral("tool-organic-practice"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other chemistry tools' scenes.
QB_SCREEN_SCENE(562, "organic-tool", organicToolScenes);
