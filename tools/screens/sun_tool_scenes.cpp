// The earth and the sun tool, opened from its tile on the tools page at
// 1280 × 800: the seasons on 21 June, the midday sun in London, a lunar
// eclipse, and a typed practice question answered right, with its working.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/sun/sun_model.h"
#include "quillbrook_desktop/screens/tools/sun/sun_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QPushButton>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void sunToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("sun"));
    auto* tool = qobject_cast<qb::sun::SunTool*>(host->tool());
    if (!tool) throw SceneFailed("the earth and the sun row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-sun-seasons-june"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("noon"));
    tool->labSet(QStringLiteral("lat"), 51.5);
    c.pause(400);
    c.save(QStringLiteral("tool-sun-midday-london"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("eclipses"));
    tool->labSet(QStringLiteral("eclipse"), QStringLiteral("lunar"));
    c.pause(400);
    c.save(QStringLiteral("tool-sun-lunar-eclipse"));
    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    for (int i = 0; i < 50 && tool->question().isChoice(); ++i) tool->labPress(QStringLiteral("new_question"));
    c.pause(400);
    auto* panel = tool->findChild<qb::PracticePanel*>();
    if (!panel || tool->question().isChoice()) throw SceneFailed("the practise mode shows no typed question");
    panel->field()->setText(qb::sun::plainFixed(*tool->question().answer));
    panel->checkButton()->click();
    c.pause(400);
    c.save(QStringLiteral("tool-sun-worked"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the latitude and longitude tool's scenes.
QB_SCREEN_SCENE(569, "sun-tool", sunToolScenes);
