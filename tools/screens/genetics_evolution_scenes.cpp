// The genetics cross lab and the variation and evolution tool, opened from
// their tiles on the tools page at 1280 × 800: the sex-linked cross, a
// picked question, the class's heights, and the moths after ten sooty
// generations.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/evolution/evolution_tool.h"
#include "quillbrook_desktop/screens/tools/genetics/genetics_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void geneticsEvolutionScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("genetics"));
    auto* genetics = qobject_cast<qb::genetics::GeneticsTool*>(host->tool());
    if (!genetics) throw SceneFailed("the genetics row opened something else");
    genetics->labSet(QStringLiteral("kind"), QStringLiteral("sexLinked"));
    c.pause(500);
    c.save(QStringLiteral("tool-genetics-sexlinked"));
    genetics->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    genetics->pick(genetics->question().answer);
    c.pause(500);
    c.save(QStringLiteral("tool-genetics-practice"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("evolution"));
    auto* evolution = qobject_cast<qb::evolution::EvolutionTool*>(host->tool());
    if (!evolution) throw SceneFailed("the evolution row opened something else");
    c.pause(500);
    c.save(QStringLiteral("tool-evolution-height"));
    evolution->labSet(QStringLiteral("mode"), QStringLiteral("selection"));
    evolution->labSet(QStringLiteral("bark"), QStringLiteral("sooty"));
    evolution->labPress(QStringLiteral("ten"));
    c.pause(500);
    c.save(QStringLiteral("tool-evolution-moths"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(568, "genetics-evolution", geneticsEvolutionScenes);
