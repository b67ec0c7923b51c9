// The BASIC runner opened from the tools page: after Run, part-way through
// stepping (the listing's due line and the variables), and in practise mode
// after a wrong check.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void basicToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);
    qb::ToolHost* host = qb::screens::openTool(c, QStringLiteral("basic"));
    auto* tool = qobject_cast<qb::BasicTool*>(host->tool());
    if (!tool) throw SceneFailed("the BASIC runner row opened something else");
    c.pause(600);

    tool->labSet(QStringLiteral("program"), QStringLiteral("p8"));
    tool->labPress(QStringLiteral("run"));
    c.pause(600);
    c.save(QStringLiteral("tool-basic-run"));

    tool->labSet(QStringLiteral("program"), QStringLiteral("p1"));
    for (int i = 0; i < 9; ++i) tool->labPress(QStringLiteral("step"));
    c.pause(600);
    c.save(QStringLiteral("tool-basic-stepping"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    c.pause(400);
    tool->setAnswer(QStringLiteral("10"));
    tool->check();
    c.pause(600);
    c.save(QStringLiteral("tool-basic-practise"));

    qb::screens::closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// Right after the tools page's own scenes.
QB_SCREEN_SCENE(552, "basic-tool", basicToolScenes);
