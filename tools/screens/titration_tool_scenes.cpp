// The titration lab, opened from its tile on the tools page at 1280 × 800:
// a rough titration near its end point with the magnifier on the burette,
// and the mole calculation with two steps' working shown.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/titration/titration_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void titrationToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("titration"));
    auto* tool = qobject_cast<qb::titration::TitrationTool*>(host->tool());
    if (!tool) throw SceneFailed("the titration row opened something else");
    for (const char* id : {"fill", "show_reading", "record", "run_near"}) tool->labPress(QString::fromUtf8(id));
    tool->labPress(QStringLiteral("drop"));
    c.pause(600);
    c.save(QStringLiteral("tool-titration-titrating"));
    tool->labPress(QStringLiteral("read_end"));
    tool->labPress(QStringLiteral("show_reading"));
    c.pause(400);
    c.save(QStringLiteral("tool-titration-reading"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("calculate"));
    tool->labPress(QStringLiteral("show_a"));
    tool->labPress(QStringLiteral("show_b"));
    c.pause(400);
    c.save(QStringLiteral("tool-titration-calculate"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the electrolysis tool's scenes.
QB_SCREEN_SCENE(559, "titration-tool", titrationToolScenes);
