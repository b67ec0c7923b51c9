#include "quillbrook_desktop/screens/tools/flowchart/flowchart_model.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_question.h"

#include "../question_search.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb::flowchart {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

FlowRun ranToTheEnd(const char* chart, QMap<QString, double> inputs) {
    FlowRun run(FlowChart::byKey(u8(chart)), std::move(inputs));
    run.runAll();
    return run;
}

TEST(FlowCharts, EveryKeyOfTheSevenChartsResolves) {
    QStringList keys;
    for (const FlowChart& chart : FlowChart::all()) {
        keys << chart.key;
        EXPECT_EQ(chart.nodes.front().key, u8("start")) << chart.key.toStdString();
        for (const FlowNode& node : chart.nodes) {
            for (const auto& way : {node.next, node.yes, node.no})
                if (way) EXPECT_NO_THROW(chart.node(*way)) << chart.key.toStdString() << ' ' << way->toStdString();
            EXPECT_EQ(node.shape == NodeShape::decision, bool(node.test)) << node.key.toStdString();
            EXPECT_EQ(node.shape == NodeShape::io || node.shape == NodeShape::process, bool(node.action)) << node.key.toStdString();
            EXPECT_LT(node.col, chart.cols);
            EXPECT_LT(node.row, chart.rows);
        }
        for (const FlowEdge& edge : chart.edges) {
            EXPECT_NO_THROW(chart.node(edge.from));
            EXPECT_NO_THROW(chart.node(edge.to));
        }
        for (const QString& input : chart.inputs) EXPECT_NO_THROW(flowInput(input));
    }
    EXPECT_EQ(keys, QStringList({"sum", "largest", "evenodd", "factorial", "grade", "interest", "times"}));
    EXPECT_EQ(FlowChart::byKey(u8("grade")).title, u8("Grade from a score"));
}

TEST(FlowCharts, UnknownKeysInputsAndVariablesFailAtOnce) {
    EXPECT_THROW(FlowChart::byKey(u8("loop")), std::logic_error);
    EXPECT_THROW(FlowChart::byKey(u8("sum")).node(u8("end")), std::logic_error);
    EXPECT_THROW(flowInput(u8("z")), std::logic_error);
    FlowRun run(FlowChart::byKey(u8("sum")), {});
    run.step();
    EXPECT_THROW(run.step(), std::logic_error) << "INPUT N with no input n";
    EXPECT_THROW(run.n(u8("SUM")), std::logic_error);
    run.set(u8("G"), u8("A"));
    EXPECT_THROW(run.n(u8("G")), std::logic_error) << "a text is no number";
}

struct RunCase {
    const char* chart;
    QMap<QString, double> inputs;
    QStringList outputs;
    int steps;
};

TEST(FlowRun, EachChartRunsToItsOutput) {
    const std::vector<RunCase> cases{
        {"sum", {{"n", 4}}, {"10"}, 18},
        {"sum", {{"n", 1}}, {"1"}, 9},
        {"factorial", {{"n", 4}}, {"24"}, 15},
        {"factorial", {{"n", 1}}, {"1"}, 6},
        {"largest", {{"a", 7}, {"b", 12}, {"c", 5}}, {"12"}, 6},
        {"largest", {{"a", 3}, {"b", 3}, {"c", 3}}, {"3"}, 6},
        {"evenodd", {{"x", 17}}, {"ODD"}, 6},
        {"evenodd", {{"x", 0}}, {"EVEN"}, 6},
        {"grade", {{"s", 64}}, {"B"}, 7},
        {"grade", {{"s", 70}}, {"A"}, 6},
        {"grade", {{"s", 50}}, {"C"}, 8},
        {"grade", {{"s", 49}}, {"F"}, 8},
        {"interest", {{"p", 5000}, {"r", 5}, {"t", 3}}, {"750, 5750"}, 6},
        {"interest", {{"p", 100}, {"r", 1.5}, {"t", 1}}, {"1.5, 101.5"}, 6},
    };
    for (const RunCase& c : cases) {
        const FlowRun run = ranToTheEnd(c.chart, c.inputs);
        EXPECT_EQ(run.outputs(), c.outputs) << c.chart;
        EXPECT_EQ(run.steps(), c.steps) << c.chart;
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(run.last(), u8("stop"));
    }
    const FlowRun sum = ranToTheEnd("sum", {{"n", 4}});
    EXPECT_EQ(sum.timesDone(u8("test")), 5);
    EXPECT_EQ(sum.timesDone(u8("add")), 4);
    EXPECT_EQ(ranToTheEnd("factorial", {{"n", 4}}).timesDone(u8("mul")), 3);
    const FlowRun largest = ranToTheEnd("largest", {{"a", 7}, {"b", 12}, {"c", 5}});
    EXPECT_EQ(largest.trace()[2].answer, false);
    EXPECT_EQ(largest.trace()[3].box->key, u8("bc"));
    EXPECT_EQ(largest.trace()[3].answer, true);
}

TEST(FlowRun, TheTimesTablePrintsTwelveLinesAndStopsFromTheNo) {
    const FlowRun run = ranToTheEnd("times", {{"n", 4}});
    ASSERT_EQ(run.outputs().size(), 12);
    EXPECT_EQ(run.outputs().front(), u8("4 × 1 = 4"));
    EXPECT_EQ(run.outputs().back(), u8("4 × 12 = 48"));
    EXPECT_EQ(run.steps(), 41);
    EXPECT_EQ(run.trace().back().box->key, u8("stop"));
    EXPECT_EQ(run.trace()[run.trace().size() - 2].answer, false);
}

TEST(FlowRun, TraceRowsMarkWhatChangedAndWhatPrinted) {
    const FlowRun run = ranToTheEnd("sum", {{"n", 4}});
    const auto& trace = run.trace();
    ASSERT_EQ(int(trace.size()), 18);
    EXPECT_EQ(trace[0].number, 1);
    EXPECT_TRUE(trace[0].changed.isEmpty()) << "START changes nothing";
    EXPECT_EQ(trace[1].changed, QStringList{"N"});
    EXPECT_EQ(trace[2].box->key, u8("init"));
    EXPECT_EQ(trace[2].changed, QStringList({"SUM", "I"}));
    EXPECT_FALSE(trace[2].printed);
    for (const TraceRow& row : trace)
        if (row.box->shape == NodeShape::decision) {
            EXPECT_TRUE(row.answer.has_value());
            EXPECT_TRUE(row.changed.isEmpty());
        } else {
            EXPECT_FALSE(row.answer.has_value());
        }
    const TraceRow& out = trace[16];
    EXPECT_EQ(out.box->key, u8("out"));
    EXPECT_TRUE(out.changed.isEmpty());
    EXPECT_EQ(out.printed, u8("10"));
    // Each row keeps its own copy of the variables.
    EXPECT_EQ(val(trace[2].vars[1].second), u8("0"));
    EXPECT_EQ(val(run.value(u8("SUM"))), u8("10"));
}

// A chart of its own: X set to 1 twice, then a loop that never ends.
FlowChart loopForEver() {
    FlowChart chart{.key = u8("loop"), .title = u8("Loop"), .cols = 1, .rows = 4};
    chart.nodes = {
        {.key = u8("start"), .shape = NodeShape::terminal, .text = u8("START"), .next = u8("one")},
        {.key = u8("one"), .shape = NodeShape::process, .text = u8("X = 1"), .row = 1, .next = u8("again"),
         .action = [](FlowRun& r) { r.set(u8("X"), 1.0); }},
        {.key = u8("again"), .shape = NodeShape::process, .text = u8("X = 1"), .row = 2, .next = u8("test"),
         .action = [](FlowRun& r) { r.set(u8("X"), 1.0); }},
        {.key = u8("test"), .shape = NodeShape::decision, .text = u8("IS X = 1?"), .row = 3, .yes = u8("again"), .no = u8("start"),
         .test = [](FlowRun& r) { return r.n(u8("X")) == 1; }},
    };
    return chart;
}

TEST(FlowRun, AValueSetAgainIsNoChangeAndTheLimitCountsEveryStep) {
    const FlowChart chart = loopForEver();
    FlowRun run(chart, {});
    for (int i = 0; i < 3; ++i) run.step();
    EXPECT_EQ(run.trace()[1].changed, QStringList{"X"});
    EXPECT_TRUE(run.trace()[2].changed.isEmpty()) << "X was already 1";
    run.runAll();
    EXPECT_EQ(run.steps(), 400) << "the three steps before count toward the limit";
    EXPECT_FALSE(run.finished());
    FlowRun other(chart, {});
    other.runUntil(u8("one"), 2);
    EXPECT_EQ(other.steps(), 400) << "the box is never carried out twice";
}

TEST(FlowRun, RunUntilStopsRightAfterTheCountedTurnAndAStoppedRunStaysPut) {
    FlowRun run(FlowChart::byKey(u8("sum")), {{u8("n"), 5}});
    run.runUntil(u8("add"), 2);
    EXPECT_EQ(run.n(u8("SUM")), 3);
    EXPECT_EQ(run.next(), u8("inc"));
    EXPECT_EQ(run.last(), u8("add"));

    FlowRun done = ranToTheEnd("factorial", {{"n", 3}});
    const int steps = done.steps();
    done.step();
    done.runAll();
    done.runUntil(u8("mul"), 10);
    EXPECT_EQ(done.steps(), steps);
    EXPECT_EQ(int(done.trace().size()), steps);
}

TEST(FlowNumbers, WholeNumbersPlainOthersToTwoPlaces) {
    const std::vector<std::pair<double, const char*>> cases{{10, "10"},    {5750, "5750"}, {-3, "-3"},      {4.0, "4"},
                                                            {2.5, "2.5"},  {101.5, "101.5"}, {1.256, "1.26"}, {2.999, "3"},
                                                            {-0.333, "-0.33"}, {0.001, "0"},  {-0.001, "0"},  {1e6, "1000000"}};
    for (const auto& [x, text] : cases) EXPECT_EQ(num(x), u8(text)) << x;
    EXPECT_EQ(val(std::nullopt), QString());
    EXPECT_EQ(val(FlowValue(u8("B"))), u8("B"));
}

TEST(FlowInputs, SnapToTheirStepsAndStayInRange) {
    EXPECT_EQ(flowInput(u8("r")).snap(2.7), 2.5);
    EXPECT_EQ(flowInput(u8("r")).snap(2.8), 3);
    EXPECT_EQ(flowInput(u8("p")).snap(5049), 5000);
    EXPECT_EQ(flowInput(u8("n")).snap(40), 12);
    EXPECT_EQ(flowInput(u8("a")).snap(-30), -20);
    const auto start = startInputs();
    EXPECT_EQ(start.size(), 9);
    EXPECT_EQ(start.value(u8("s")), 64);
    EXPECT_EQ(symbolInfo(FlowSymbol::io).shortName(), u8("Input/output"));
    EXPECT_EQ(symbolInfo(FlowSymbol::flowline).shortName(), u8("Flow line"));
}

TEST(FlowQuestions, TheOutputKindRunsTheChart) {
    const auto sum = test::questionWith<FlowQuestion>(0, {u8("\"Sum of 1 to N\""), u8("N = 5?")});
    EXPECT_EQ(sum.text, u8("Follow the flowchart \"Sum of 1 to N\". What number does it output when N = 5?"));
    EXPECT_EQ(sum.answer, 15);
    EXPECT_EQ(sum.chart, u8("sum"));
    ASSERT_GE(sum.working.size(), 5);
    EXPECT_EQ(sum.working.mid(0, 3), QStringList({"INPUT N: N = 5", "SUM = 0, I = 1: SUM = 0, I = 1", "IS I ≤ N? YES"}));
    EXPECT_EQ(sum.working.mid(sum.working.size() - 2), QStringList({"OUTPUT SUM: prints 15", "Output: 15"}));

    const auto interest = test::questionWith<FlowQuestion>(0, {u8("P = 1000, R = 4, T = 2?")});
    EXPECT_TRUE(interest.text.contains(u8("What amount A does it output")));
    EXPECT_EQ(interest.answer, 1080);
    EXPECT_EQ(interest.working.last(), u8("Output: 80, 1080"));

    const auto largest = test::questionWith<FlowQuestion>(0, {u8("\"Largest of three\""), u8("A = -4,")});
    EXPECT_TRUE(largest.text.startsWith(u8("Follow the flowchart \"Largest of three\". What number does it output when A = -4, B = ")));
}

TEST(FlowQuestions, TheLoopKindsCountAndStopPartWay) {
    const auto factorial = test::questionWith<FlowQuestion>(1, {u8("\"Factorial\" with N = 3,")});
    EXPECT_EQ(factorial.text, u8("In the flowchart \"Factorial\" with N = 3, how many times is the box F = F × N carried out?"));
    EXPECT_EQ(factorial.working.first(), u8("The decision is asked 3 times: YES 2 times, then NO once."));
    EXPECT_EQ(factorial.answer, 2);
    for (const char* n : {"N = 3,", "N = 9,"}) EXPECT_EQ(test::questionWith<FlowQuestion>(1, {u8("Times table"), u8(n)}).answer, 12);

    const auto partWay = test::questionWith<FlowQuestion>(2, {u8("\"Factorial\" with N = 5,"), u8("3 times")});
    EXPECT_EQ(partWay.text, u8("In the flowchart \"Factorial\" with N = 5, what is F just after F = F × N has been carried out 3 times?"));
    EXPECT_EQ(partWay.answer, 60);
    EXPECT_EQ(partWay.working.mid(0, 3), QStringList({"F = 1: F = 1", "F = F × N: F = 5", "N = N − 1: N = 4"}));
    EXPECT_EQ(partWay.working.last(), u8("F = 60"));
}

TEST(FlowQuestions, GradesSymbolsIdeasAndMod) {
    const std::vector<std::pair<const char*, const char*>> grades{{"S = 70?", "A"}, {"S = 60?", "B"}, {"S = 50?", "C"}, {"S = 39?", "F"}};
    for (const auto& [score, grade] : grades) {
        const auto q = test::questionWith<FlowQuestion>(3, {u8(score)});
        EXPECT_EQ(q.correct, u8(grade)) << score;
        EXPECT_EQ(q.choices, QStringList({"A", "B", "C", "F"}));
    }
    EXPECT_EQ(test::questionWith<FlowQuestion>(3, {u8("S = 39?")}).working,
              QStringList({"IS S ≥ 70? NO", "IS S ≥ 60? NO", "IS S ≥ 50? NO", "Output: F"}));

    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SeededRandom rng(seed);
        for (int kind : {4, 5}) {
            const FlowQuestion q = FlowQuestion::make(kind, rng);
            ASSERT_TRUE(q.choices);
            EXPECT_EQ(q.choices->size(), 4);
            EXPECT_EQ(QStringList(*q.choices).removeDuplicates(), 0);
            EXPECT_TRUE(q.choices->contains(q.correct));
            EXPECT_FALSE(q.chart);
        }
    }

    const auto mod = test::questionWith<FlowQuestion>(6, {u8("47 MOD 5?")});
    EXPECT_EQ(mod.working, QStringList({"47 ÷ 5 = 9 remainder 2", "So 47 MOD 5 = 2"}));
    EXPECT_EQ(mod.answer, 2);
    EXPECT_EQ(mod.answerText(), u8("2"));
}

TEST(FlowQuestions, AnotherQuestionNeverRepeatsTheKind) {
    SeededRandom rng(3);
    FlowQuestion q = FlowQuestion::random(rng, std::nullopt);
    for (int i = 0; i < 200; ++i) {
        const FlowQuestion next = FlowQuestion::random(rng, q.kind);
        EXPECT_NE(next.kind, q.kind);
        q = next;
    }
}

TEST(FlowQuestions, TheCheckReadsTheFirstNumber) {
    FlowQuestion typed;
    typed.answer = 1200;
    const std::vector<std::pair<const char*, bool>> cases{
        {"1,200", true}, {"it is 1200 naira", true}, {"1200.0000000001", true}, {"1201", false}, {"no digits", false},
        {"", false},     {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                          "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                          "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
                          false}};
    for (const auto& [text, right] : cases) EXPECT_EQ(typed.check(u8(text)), right) << text;
    typed.answer = -4;
    EXPECT_TRUE(typed.check(u8("−4")));
    EXPECT_FALSE(typed.check(u8("4")));

    FlowQuestion picked;
    picked.choices = QStringList{"A", "B"};
    picked.correct = u8("B");
    EXPECT_TRUE(picked.check(u8("B")));
    EXPECT_FALSE(picked.check(u8("b")));
    EXPECT_EQ(picked.answerText(), u8("B"));
}

} // namespace
} // namespace qb::flowchart
