// The electrolysis tool, opened from its tile on the tools page at
// 1280 × 800: copper(II) sulphate with inert electrodes, and Faraday's laws.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void electrolysisToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("electrolysis"));
    auto* tool = qobject_cast<qb::electrolysis::ElectrolysisTool*>(host->tool());
    if (!tool) throw SceneFailed("the electrolysis row opened something else");
    tool->labSet(QStringLiteral("electrolyte"), QStringLiteral("cuso4_inert"));
    c.pause(1500);
    c.save(QStringLiteral("tool-electrolysis-cell"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("faraday"));
    c.pause(400);
    c.save(QStringLiteral("tool-electrolysis-faraday"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the waves, electrostatics and electromagnetism tools' scenes.
QB_SCREEN_SCENE(559, "electrolysis-tool", electrolysisToolScenes);
