#include "quillbrook_desktop/screens/tools/flowchart/flowchart_paint.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include "../framed_tool_scene.h"
#include "../tool_checks.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace qb::flowchart {
namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

struct FlowchartScene : test::HostedToolScene<FlowchartTool> {
    explicit FlowchartScene(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("flowchart"), QStringLiteral("Flowcharts"), [seed] { return new FlowchartTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    ResultTile* tile(const QString& label) const {
        for (auto* t : harness.view()->findChildren<ResultTile*>())
            if (t->label() == label) return t;
        return nullptr;
    }
    // Draws questions until one is of a kind in `kinds`.
    void questionIn(std::initializer_list<int> kinds) {
        for (int n = 0; n < 200; ++n) {
            for (int k : kinds)
                if (tool().question().kind == k) return;
            press("new_question");
        }
        FAIL() << "no question of the kinds asked for";
    }
};

TEST(FlowchartTool, LabStateOfEachModeMatchesTheGoldenFile) {
    FlowchartScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_FLOWCHART_GOLDEN_DIR "/flowchart_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(FlowchartTool, OpensOnTheSumChartAndStepsBoxByBox) {
    FlowchartScene s;
    EXPECT_EQ(s.controlValue("chart"), "sum");
    EXPECT_EQ(s.controlValue("n"), 4);
    EXPECT_EQ(s.text("box"), t8("nothing yet: press Next step to start"));
    EXPECT_EQ(s.text("next"), t8("START"));
    EXPECT_EQ(s.text("vars"), t8("none yet"));
    EXPECT_FALSE(s.button(t8("Start again"))->isEnabled()) << "before the first step";
    EXPECT_TRUE(s.button(t8("Next step"))->isEnabled());
    EXPECT_EQ(s.tile(t8("Output"))->value(), t8("nothing yet"));

    s.button(t8("Next step"))->click();
    s.settle();
    EXPECT_TRUE(s.button(t8("Start again"))->isEnabled());
    for (int i = 0; i < 2; ++i) s.press("step");
    EXPECT_EQ(s.text("box"), t8("SUM = 0, I = 1 (SUM = 0, I = 1)"));
    EXPECT_EQ(s.text("vars"), t8("N = 4, SUM = 0, I = 1"));
    s.press("step");
    EXPECT_EQ(s.text("box"), t8("IS I ≤ N? YES"));

    s.press("run_all");
    EXPECT_FALSE(s.button(t8("Next step"))->isEnabled());
    EXPECT_FALSE(s.button(t8("Run to the end"))->isEnabled());
    EXPECT_EQ(s.text("next"), t8("none: it has stopped after 18 steps"));
    EXPECT_EQ(s.text("box"), t8("STOP"));
    EXPECT_EQ(s.text("outputs"), t8("10"));
    EXPECT_EQ(s.tile(t8("Output"))->value(), t8("10"));
    EXPECT_EQ(s.tile(t8("Output"))->note(), t8("Stopped after 18 steps."));
    EXPECT_EQ(s.text("trace"), t8("18 rows"));
    EXPECT_EQ(s.tool().traceTable()->header(), QStringList({"#", "Box", "N", "SUM", "I", "Output"}));
    const auto rows = s.tool().traceTable()->rows();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[3], QStringList({"4", "IS I ≤ N? YES", "4", "0", "1", ""}));
    EXPECT_EQ(rows[16], QStringList({"17", "OUTPUT SUM", "4", "10", "5", "10"}));
}

TEST(FlowchartTool, AnyInputOrChartChangeStartsAFreshRun) {
    FlowchartScene s;
    s.set("n", 3);
    s.press("run_all");
    EXPECT_EQ(s.text("outputs"), t8("6"));
    EXPECT_EQ(s.tool().run().timesDone(t8("add")), 3) << "the loop body three times";
    EXPECT_TRUE(s.set("x", 40)) << "an input the sum chart does not read";
    EXPECT_EQ(s.text("trace"), t8("0 rows"));
    s.press("step");
    EXPECT_TRUE(s.set("chart", "interest"));
    EXPECT_EQ(s.text("trace"), t8("0 rows"));
    EXPECT_NE(s.row(t8("Input P")), nullptr) << "the interest chart's sliders";
    EXPECT_EQ(s.row(t8("Input N")), nullptr);

    EXPECT_TRUE(s.set("r", 2.7));
    EXPECT_EQ(s.tool().inputs().value(t8("r")), 2.5);
    s.row(t8("Input R"))->setup().onChanged(2.8);
    s.settle();
    EXPECT_EQ(s.tool().inputs().value(t8("r")), 3);
    EXPECT_TRUE(s.set("n", 40));
    EXPECT_EQ(s.tool().inputs().value(t8("n")), 12);
    EXPECT_FALSE(s.set("chart", "loop"));
    EXPECT_FALSE(s.set("symbol", "cloud"));
}

// The assistant's values come from outside: a chart, input or symbol that
// does not exist, or a value that is no number, is refused and leaves the
// run as it was, never reaching the model's checks for programming errors.
TEST(FlowchartTool, OutsideValuesAreRefusedAndLeaveTheRunAsItWas) {
    FlowchartScene s;
    s.press("step");
    s.press("step");
    const std::vector<std::pair<const char*, Json>> refused{
        {"chart", "loop"}, {"chart", nullptr},     {"chart", 3},      {"n", "many"},       {"n", "NaN"},
        {"r", "Infinity"}, {"x", nullptr},         {"z", 3},          {"symbol", "cloud"}, {"mode", "draw"},
        {"N", 3},          {"a", Json::array()},   {"p", "1e999"},
    };
    for (const auto& [id, value] : refused) {
        bool taken = true;
        EXPECT_NO_THROW(taken = s.set(id, value)) << id;
        EXPECT_FALSE(taken) << id << ' ' << value.dump();
    }
    EXPECT_FALSE(s.press("z"));
    EXPECT_EQ(s.controlValue("chart"), "sum");
    EXPECT_EQ(s.tool().inputs(), startInputs());
    EXPECT_EQ(s.text("trace"), t8("2 rows")) << "nothing refused starts a fresh run";

    // The same holds for the tool's own setters, whoever calls them.
    EXPECT_NO_THROW(s.tool().setChart(t8("loop")));
    EXPECT_NO_THROW(s.tool().setInput(t8("z"), 3));
    EXPECT_NO_THROW(s.tool().setInput(t8("n"), std::nan("")));
    s.settle();
    EXPECT_EQ(&s.tool().chart(), &FlowChart::all().front());
    EXPECT_EQ(s.tool().inputs(), startInputs());
    EXPECT_EQ(s.tool().run().steps(), 2);
    s.press("run_all");
    EXPECT_EQ(s.text("outputs"), t8("10"));
}

TEST(FlowchartTool, TheChartChipsAndButtonsDriveTheRun) {
    FlowchartScene s;
    ChoicesChip* factorial = nullptr;
    for (auto* chip : s.harness.view()->findChildren<ChoicesChip*>())
        if (chip->text() == t8("Factorial")) factorial = chip;
    ASSERT_NE(factorial, nullptr);
    QTest::mouseClick(factorial, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.controlValue("chart"), "factorial");
    EXPECT_EQ(s.tool().traceTable()->header(), QStringList({"#", "Box", "N", "F", "Output"}));
    QTest::mouseClick(s.button(t8("Run to the end")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("outputs"), t8("24"));
    QTest::mouseClick(s.button(t8("Start again")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("trace"), t8("0 rows"));
    EXPECT_FALSE(s.button(t8("Start again"))->isEnabled());
}

TEST(FlowchartTool, TheOutputTileListsEveryOutputOnceThereAreTwo) {
    FlowchartScene s;
    s.set("chart", "times");
    s.set("n", 3);
    while (s.tool().run().outputs().size() < 1) s.press("step");
    EXPECT_EQ(s.tile(t8("Output"))->value(), t8("3 × 1 = 3"));
    EXPECT_EQ(s.tile(t8("Output"))->note(), std::nullopt) << "one output, still running";
    while (s.tool().run().outputs().size() < 2) s.press("step");
    EXPECT_EQ(s.tile(t8("Output"))->note(), t8("All of it: 3 × 1 = 3; 3 × 2 = 6"));
}

TEST(FlowchartTool, EveryDemoReplaysToItsEndWithItsResults) {
    FlowchartScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    FlowchartScene fresh;
    test::expectReadingsAt(fresh, fresh.harness.tool()->labDemos(),
                           {{0, 1, "box", "START"},
                            {0, 2, "vars", "N = 3"},
                            {0, 3, "vars", "N = 3, SUM = 0, I = 1"},
                            {0, 4, "box", "IS I ≤ N? YES"},
                            {0, 7, "outputs", "6"},
                            {0, 8, "trace", "15 rows"},
                            {1, 0, "outputs", "12"},
                            {1, 2, "outputs", "15"},
                            {2, 0, "symbol_use", "Decision (diamond): A question with a YES or NO answer: two flow lines leave it."},
                            {2, 1, "symbol_use", "Input/output (parallelogram): Data read in (INPUT, READ) or results given out (OUTPUT, PRINT)."},
                            {2, 2, "symbol_use", "Terminal (oval): Where the flowchart begins and ends: START and STOP."}});
}

TEST(FlowchartTool, TheSymbolsModeShowsWhatEachIsFor) {
    FlowchartScene s;
    s.set("mode", "symbols");
    EXPECT_EQ(s.controlValue("symbol"), "decision");
    EXPECT_EQ(s.tile(t8("What it is for"))->value(), t8("Decision"));
    EXPECT_TRUE(s.set("symbol", "Flow line (arrow)")) << "a label is accepted too";
    EXPECT_EQ(s.tile(t8("What it is for"))->value(), t8("Flow line"));
    EXPECT_EQ(s.tile(t8("What it is for"))->note(), t8("Shows the order in which the boxes are carried out."));
    s.set("mode", "run");
    EXPECT_EQ(s.tool().symbol(), FlowSymbol::flowline) << "a mode change changes nothing else";
}

TEST(FlowchartTool, AWrongPickLocksTheOptionsAndNamesTheRightOne) {
    FlowchartScene s;
    s.set("mode", "practise");
    s.questionIn({3, 4, 5});
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
    test::expectWrongPickLocksTheOptions(s, s.tool().question());
    const int kind = s.tool().question().kind;
    s.press("new_question");
    EXPECT_NE(s.tool().question().kind, kind);
}

TEST(FlowchartTool, ATypedAnswerIsJudgedAndAChartIsDrawnAboveTheWorking) {
    FlowchartScene s;
    s.set("mode", "practise");
    s.questionIn({0, 1, 2});
    ASSERT_TRUE(s.tool().question().chart);
    EXPECT_TRUE(s.tool().practiceChart()->isVisible());
    PracticeState& practice = s.tool().practice();
    practice.setTyped(t8("none"));
    practice.check();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), t8("Not quite. Try again, or use Show me."));
    practice.setTyped(t8("It is ") + s.tool().question().answerText());
    practice.check();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), t8("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), t8("It is ") + s.tool().question().answerText() + t8(", right"));
    // The working lines at 14 px under the 15-px question, the answer line at 17.
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    int lines = 0;
    for (ScriptText* line : working->findChildren<ScriptText*>()) {
        if (line == working->answerLine()) EXPECT_EQ(line->baseStyle().size, 17);
        else {
            EXPECT_EQ(line->baseStyle().size, 14) << line->text().toStdString();
            ++lines;
        }
    }
    EXPECT_EQ(lines, int(s.tool().question().working.size()));
    // A chart takes three fifths of the panel.
    const double share = double(s.tool().practiceChart()->height()) / s.tool().practiceChart()->parentWidget()->height();
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 0.62);

    s.questionIn({6});
    EXPECT_FALSE(s.tool().practiceChart()->isVisible()) << "a MOD sum names no chart";
}

TEST(FlowchartTile, IsRegisteredWithTheCatalogue) {
    const QImage image = test::expectToolAndTile<FlowchartTool>(QStringLiteral("flowchart"), &drawFlowchartTile);
    // The connector dot at (cx, H − 10).
    EXPECT_EQ(image.pixelColor(120, 130).rgb(), QColor(Qt::white).rgb());
}

} // namespace
} // namespace qb::flowchart
