// The probability tool and the sets and Venn diagrams tool, opened from their
// tiles on the tools page at 1280 × 800: the bars of two dice after a run of a
// thousand, the tree of a bag with replacement, a three-set expression shaded
// with its twin, and a word problem filled in to its answer.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/probability/probability_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/venn/venn_tool.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void probabilityVennScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("probability"));
    auto* probability = qobject_cast<qb::probability::ProbabilityTool*>(host->tool());
    if (!probability) throw SceneFailed("the probability row opened something else");
    probability->labSet(QStringLiteral("experiment"), QStringLiteral("two_dice"));
    probability->labPress(QStringLiteral("run_1000"));
    // Forty ticks of a frame each play the run out.
    for (int i = 0; i < 40 && probability->run().pending() > 0; ++i) c.pause(100);
    if (probability->run().pending() > 0) throw SceneFailed("the run of two dice did not play out");
    c.pause(300);
    c.save(QStringLiteral("tool-probability-two-dice"));
    probability->labSet(QStringLiteral("mode"), QStringLiteral("tree"));
    probability->labSet(QStringLiteral("replace"), QStringLiteral("with"));
    c.pause(400);
    c.save(QStringLiteral("tool-probability-tree-with-replacement"));
    closeTool(c, host);
    c.pause(400);

    host = openTool(c, QStringLiteral("venn"));
    auto* venn = qobject_cast<qb::venn::VennTool*>(host->tool());
    if (!venn) throw SceneFailed("the venn row opened something else");
    venn->labSet(QStringLiteral("expression"), QStringLiteral("(A ∪ B) ∩ C"));
    c.pause(400);
    c.save(QStringLiteral("tool-venn-three-sets"));
    venn->labSet(QStringLiteral("mode"), QStringLiteral("problems"));
    venn->labPress(QStringLiteral("show_all"));
    c.pause(400);
    c.save(QStringLiteral("tool-venn-problem-filled"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the series tool's scenes.
QB_SCREEN_SCENE(568, "probability-venn-tools", probabilityVennScenes);
