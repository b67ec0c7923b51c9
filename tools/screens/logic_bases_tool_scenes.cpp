// The logic gates tool and the number bases tool, opened from their tiles on
// the tools page at 1280 × 800: a NAND gate with both inputs on, a circuit's
// truth table shown, an answered quiz; ff changed from base 16 to base 2, a
// column addition worked to its end, 5 + 4 round the modulo-7 clock, and a
// practice question's working.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/bases/base_question.h"
#include "quillbrook_desktop/screens/tools/bases/bases_tool.h"
#include "quillbrook_desktop/screens/tools/logic/logic_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void logicToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("logic"));
    auto* logic = qobject_cast<qb::logic::LogicTool*>(host->tool());
    if (!logic) throw SceneFailed("the logic row opened something else");
    logic->labSet(QStringLiteral("gate"), QStringLiteral("nand"));
    logic->labSet(QStringLiteral("a"), true);
    logic->labSet(QStringLiteral("b"), true);
    c.pause(600);
    c.save(QStringLiteral("tool-logic-gates"));
    logic->labSet(QStringLiteral("mode"), QStringLiteral("circuits"));
    logic->labSet(QStringLiteral("circuit"), QStringLiteral("c4"));
    logic->labPress(QStringLiteral("show_circuit"));
    c.pause(400);
    c.save(QStringLiteral("tool-logic-circuit"));
    logic->labSet(QStringLiteral("mode"), QStringLiteral("quiz"));
    c.pause(300);
    // The quiz has no lab control: pick a gate as the learner would.
    const auto options = logic->findChildren<qb::PracticeOption*>();
    const int right = int(logic->quizItem().gate);
    if (options.size() != 7) throw SceneFailed("the quiz does not show its seven gates");
    options[(right + 1) % 7]->click();
    c.pause(400);
    c.save(QStringLiteral("tool-logic-quiz"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("bases"));
    auto* bases = qobject_cast<qb::bases::BasesTool*>(host->tool());
    if (!bases) throw SceneFailed("the bases row opened something else");
    bases->labSet(QStringLiteral("number"), QStringLiteral("ff"));
    bases->labSet(QStringLiteral("from"), QStringLiteral("16"));
    bases->labSet(QStringLiteral("to"), QStringLiteral("2"));
    c.pause(600);
    c.save(QStringLiteral("tool-bases-convert"));
    bases->labSet(QStringLiteral("mode"), QStringLiteral("sums"));
    bases->labPress(QStringLiteral("show_all"));
    c.pause(400);
    c.save(QStringLiteral("tool-bases-sums"));
    bases->labSet(QStringLiteral("mode"), QStringLiteral("modular"));
    c.pause(400);
    c.save(QStringLiteral("tool-bases-modular"));
    // A practice question answered in a base, its working shown.
    bases->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    for (int n = 0; n < 50 && !bases->practice().questionAs<qb::bases::BaseQuestion>().base; ++n)
        bases->labPress(QStringLiteral("new_question"));
    bases->practice().showMe();
    c.pause(400);
    c.save(QStringLiteral("tool-bases-practise"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other mathematics and computing tools' scenes.
QB_SCREEN_SCENE(569, "logic-bases-tools", logicToolScenes);
