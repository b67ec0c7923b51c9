// The latitude and longitude tool, opened from its tile on the tools page at
// 1280 × 800: each of its three globe modes with their starting values, and
// a practice question answered right, with its working.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/globe/globe_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QPushButton>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void globeToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("globe"));
    auto* tool = qobject_cast<qb::globe::GlobeTool*>(host->tool());
    if (!tool) throw SceneFailed("the latitude and longitude row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-globe-parallels"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("meridians"));
    c.pause(400);
    c.save(QStringLiteral("tool-globe-meridians"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("time"));
    c.pause(400);
    c.save(QStringLiteral("tool-globe-time"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    c.pause(400);
    auto* panel = tool->findChild<qb::PracticePanel*>();
    if (!panel) throw SceneFailed("the practise mode shows no question");
    const auto& q = tool->question();
    panel->field()->setText(q.answerText().section(u' ', 0, 0));
    panel->checkButton()->click();
    c.pause(400);
    c.save(QStringLiteral("tool-globe-worked"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the trigonometry tool's scenes.
QB_SCREEN_SCENE(569, "globe-tool", globeToolScenes);
