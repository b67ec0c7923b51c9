// The government tool, opened from its tile on the tools page at 1280 × 800:
// a vetoed bill at the override, the parliamentary system's checks by the
// judiciary, the close race under proportional representation, and an
// answered question.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/government/government_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void governmentToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("government"));
    auto* tool = qobject_cast<qb::government::GovernmentTool*>(host->tool());
    if (!tool) throw SceneFailed("the government row opened something else");
    tool->labSet(QStringLiteral("president"), QStringLiteral("withholds"));
    for (int i = 0; i < 11; ++i) tool->labPress(QStringLiteral("next"));
    c.pause(1200);
    c.save(QStringLiteral("tool-government-override"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("checks"));
    tool->labSet(QStringLiteral("system"), QStringLiteral("parliamentary"));
    tool->labSet(QStringLiteral("arm"), QStringLiteral("judiciary"));
    c.pause(1200);
    c.save(QStringLiteral("tool-government-checks"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("elections"));
    tool->labSet(QStringLiteral("voting"), QStringLiteral("pr"));
    c.pause(600);
    c.save(QStringLiteral("tool-government-elections"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    tool->practice().pick(tool->question().correct);
    c.pause(600);
    c.save(QStringLiteral("tool-government-practice"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(577, "government-tool", governmentToolScenes);
