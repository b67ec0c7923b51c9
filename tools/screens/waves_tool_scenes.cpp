// The waves and sound tool, opened from its tile on the tools page at
// 1280 × 800: the travelling wave, the standing wave of a closed pipe, the
// resonance tube with both resonances recorded, and practice.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/waves/waves_tool.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void wavesToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("waves"));
    auto* waves = qobject_cast<qb::waves::WavesTool*>(host->tool());
    if (!waves) throw SceneFailed("the waves row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-waves-travelling"));
    waves->labSet(QStringLiteral("mode"), QStringLiteral("harmonics"));
    waves->labSet(QStringLiteral("medium"), QStringLiteral("closed_pipe"));
    waves->labSet(QStringLiteral("harmonic"), QStringLiteral("3"));
    c.pause(400);
    c.save(QStringLiteral("tool-waves-standing"));
    waves->labSet(QStringLiteral("mode"), QStringLiteral("tube"));
    waves->labSet(QStringLiteral("column"), 15.7);
    waves->labPress(QStringLiteral("record_first"));
    waves->labSet(QStringLiteral("column"), 48.9);
    waves->labPress(QStringLiteral("record_second"));
    c.pause(400);
    c.save(QStringLiteral("tool-waves-tube"));
    waves->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    c.pause(400);
    c.save(QStringLiteral("tool-waves-practise"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the density and vernier tools' scenes.
QB_SCREEN_SCENE(558, "waves-tool", wavesToolScenes);
