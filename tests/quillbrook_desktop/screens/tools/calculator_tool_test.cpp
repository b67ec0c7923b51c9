#include "quillbrook_desktop/screens/tools/calculator_tool.h"

#include "everyday_fixture.h"
#include "quillbrook_desktop/screens/tools/split_row.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

using test::HostedTool;
using test::LabHarness;

const QString kNoRealRoot = QStringLiteral("That has no real answer: a negative number has no real square root");
const QString kByZero = QStringLiteral("That cannot be worked out: a number cannot be divided by zero");

// Each test starts from a calculator nobody has used in this session.
struct FreshSession {
    FreshSession() { CalculatorTool::forgetWorking(); }
    ~FreshSession() { CalculatorTool::forgetWorking(); }
};

class CalculatorToolTest : public ::testing::Test {
protected:
    FreshSession fresh;
    HostedTool<CalculatorTool> hosted;
    CalculatorTool& tool = *hosted.tool;

    QString reading(const char* id) const { return hosted.reading(id); }
    void click(const char* label) {
        QPushButton* key = tool.key(QString::fromUtf8(label));
        ASSERT_NE(key, nullptr) << label;
        QTest::mouseClick(key, Qt::LeftButton);
        LabHarness::settle();
    }
    void type(const char* text) {
        QTest::keyClicks(tool.display(), QString::fromUtf8(text));
        LabHarness::settle();
    }
    void enter() {
        QTest::keyClick(tool.display(), Qt::Key_Return);
        LabHarness::settle();
    }
    QString result() const { return tool.resultLine()->text(); }
};

TEST_F(CalculatorToolTest, OpensEmptyInDegreesWithTheDisplayFocused) {
    EXPECT_EQ(tool.frame()->titleLabel()->text(), "Scientific calculator");
    EXPECT_TRUE(tool.degrees());
    EXPECT_EQ(tool.angles()->selected(), QStringLiteral("deg"));
    EXPECT_EQ(tool.ansLabel()->text(), "Ans = 0");
    EXPECT_EQ(result(), " ");
    EXPECT_TRUE(tool.nothingYet()->isVisible());
    EXPECT_EQ(tool.workingPanel()->width(), 320);
    EXPECT_EQ(tool.keys().size(), 35u);
    EXPECT_EQ(tool.key(QString::fromUtf8("⌫"))->accessibleName(), "Delete");
    EXPECT_EQ(reading("typed"), "nothing typed");
    EXPECT_EQ(reading("working"), "nothing yet");
    EXPECT_TRUE(tool.display()->hasFocus());
}

TEST_F(CalculatorToolTest, TypingAndClickingAgainstTheDisplayAndWorking) {
    // Each row: what to do, then the display, the result line, Ans shown and
    // the newest working line.
    struct Row {
        std::function<void()> act;
        const char* display;
        const char* result;
        const char* ans;
        const char* newest;
    };
    const Row rows[] = {
        {[&] { type("2+3×4"); }, "2+3×4", "= 14", "Ans = 0", nullptr},
        {[&] { enter(); }, "14", "= 14", "Ans = 14", "2+3×4 = 14"},
        {[&] { click("AC"); type("sin(30)"); }, "sin(30)", "= 0.5", "Ans = 14", "2+3×4 = 14"},
        {[&] { click("="); }, "0.5", "= 0.5", "Ans = 0.5", "sin(30) = 0.5"},
        {[&] { tool.display()->clear(); type("sin(30)"); QTest::mouseClick(tool.angles()->buttons()[1], Qt::LeftButton); LabHarness::settle(); },
         "sin(30)", "= -0.988032", "Ans = 0.5", "sin(30) = 0.5"},
        {[&] { click("="); QTest::mouseClick(tool.angles()->buttons()[0], Qt::LeftButton); LabHarness::settle(); click("AC"); type("sin(180)"); click("="); },
         "0", "= 0", "Ans = 0", "sin(180) = 0"},
        {[&] { type("+0.1+0.2"); click("="); }, "0.3", "= 0.3", "Ans = 0.3", "0+0.1+0.2 = 0.3"},
        {[&] { click("AC"); type("1/3"); enter(); }, "0.333333", "= 0.333333", "Ans = 0.333333", "1/3 = 0.333333"},
        {[&] { click("AC"); type("4×5"); enter(); click("AC"); click("Ans"); click("÷"); click("5"); },
         "Ans÷5", "= 4", "Ans = 20", "4×5 = 20"},
        {[&] { enter(); }, "4", "= 4", "Ans = 4", "Ans÷5 = 4"},
        {[&] { click("AC"); type("10^21"); enter(); }, "1e+21", "= 1 × 10²¹", "Ans = 1 × 10²¹", "10^21 = 1 × 10²¹"},
        {[&] { click("AC"); type("1/0"); }, "1/0", "= —", "Ans = 1 × 10²¹", "10^21 = 1 × 10²¹"},
        // Division by zero is no answer: it says so, and nothing is kept.
        {[&] { enter(); }, "1/0", "That cannot be worked out: a number cannot be divided by zero", "Ans = 1 × 10²¹",
         "10^21 = 1 × 10²¹"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        row.act();
        EXPECT_EQ(tool.display()->text(), QString::fromUtf8(row.display)) << "row " << i;
        EXPECT_EQ(result(), QString::fromUtf8(row.result)) << "row " << i;
        EXPECT_EQ(tool.ansLabel()->text(), QString::fromUtf8(row.ans)) << "row " << i;
        if (row.newest) {
            ASSERT_FALSE(tool.working().empty()) << "row " << i;
            const auto& w = tool.working().front();
            EXPECT_EQ(w.expr + " = " + w.result, QString::fromUtf8(row.newest)) << "row " << i;
            EXPECT_EQ(tool.workingRows()[0]->leftText(), w.expr);
            EXPECT_EQ(tool.workingRows()[0]->rightText(), "= " + w.result);
        }
    }
    // Ans keeps the full value while the display shows it rounded.
    click("AC");
    type("1/3");
    enter();
    EXPECT_DOUBLE_EQ(tool.ans(), 0.333333333333);
}

TEST_F(CalculatorToolTest, ThirteenAnswersKeepTwelveLinesAndTheReadingStaysShort) {
    for (int i = 1; i <= 13; ++i) {
        tool.labSet(QStringLiteral("expression"), QString::number(i) + QStringLiteral("000000+") + QString::number(i));
        tool.labPress(QStringLiteral("equals"));
    }
    LabHarness::settle();
    ASSERT_EQ(tool.working().size(), 12u);
    EXPECT_EQ(tool.working().front().expr, "13000000+13");
    EXPECT_EQ(tool.working().back().expr, "2000000+2");
    const QString working = reading("working");
    EXPECT_TRUE(working.startsWith("13000000+13 = 13000013; 12000000+12 = 12000012")) << working.toStdString();
    const QStringList lines = working.split(QStringLiteral("; "));
    int total = 0;
    for (const QString& l : lines) total += int(l.size()) + 2;
    EXPECT_LE(total, 190);
    EXPECT_GT(total + int(lines[0].size()) + 2, 190);  // one more line would pass it
}

TEST_F(CalculatorToolTest, KeysEditTheDisplayWhereTheCursorIs) {
    type("123");
    tool.display()->setCursorPosition(1);
    click("⌫");
    EXPECT_EQ(tool.display()->text(), "12");
    EXPECT_EQ(tool.display()->cursorPosition(), 2);

    tool.display()->setText(QStringLiteral("2+30"));
    tool.display()->setSelection(2, 2);
    click("sin");
    EXPECT_EQ(tool.display()->text(), "2+sin(");
    EXPECT_EQ(tool.display()->cursorPosition(), 6);
    EXPECT_TRUE(tool.display()->hasFocus());

    const struct {
        const char* key;
        const char* inserted;
    } keys[] = {{"sin⁻¹", "asin("}, {"√", "√("}, {"x²", "²"}, {"xʸ", "^"}, {"n!", "!"}, {"π", "π"}, {"log", "log("}};
    for (const auto& k : keys) {
        click("AC");
        click(k.key);
        EXPECT_EQ(tool.display()->text(), QString::fromUtf8(k.inserted)) << k.key;
    }

    // A working line goes in at the cursor; it does not replace the text.
    click("AC");
    type("6×7");
    enter();
    type("+");
    tool.display()->setCursorPosition(0);
    QTest::mouseClick(tool.workingRows()[0], Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tool.display()->text(), QString::fromUtf8("6×742+"));
}

TEST_F(CalculatorToolTest, AfterAnAnswerANumberFunctionOrBracketStartsAnewAndAnOperatorGoesOn) {
    // Each row: an answer, then what comes next, typed or clicked, and the
    // display it gives.
    const struct {
        const char* first;
        std::function<void()> next;
        const char* display;
    } rows[] = {
        {"17÷2", [&] { click("log"); type("1000)"); }, "log(1000)"},
        {"17÷2", [&] { type("sqrt(144)"); }, "sqrt(144)"},
        {"17÷2", [&] { type("7"); }, "7"},
        {"17÷2", [&] { click("7"); }, "7"},
        {"17÷2", [&] { type("(1+1)"); }, "(1+1)"},
        {"17÷2", [&] { click("π"); }, "π"},
        {"17÷2", [&] { click("Ans"); }, "Ans"},
        {"17÷2", [&] { type("+1"); }, "8.5+1"},
        {"17÷2", [&] { click("×"); click("2"); }, "8.5×2"},
        {"17÷2", [&] { click("x²"); }, "8.5²"},
        {"17÷2", [&] { type("-1"); }, "8.5-1"},
        // Editing the answer keeps it: Backspace, then a digit.
        {"17÷2", [&] { QTest::keyClick(tool.display(), Qt::Key_Backspace); type("7"); }, "8.7"},
        // Enter again works the answer out again and still starts afresh.
        {"17÷2", [&] { enter(); type("3"); }, "3"},
    };
    for (const auto& row : rows) {
        click("AC");
        type(row.first);
        enter();
        ASSERT_EQ(tool.display()->text(), "8.5");
        EXPECT_TRUE(tool.showsAnswer());
        row.next();
        EXPECT_EQ(tool.display()->text(), QString::fromUtf8(row.display)) << row.display;
        EXPECT_FALSE(tool.showsAnswer());
    }
    enter();
    EXPECT_EQ(tool.working().front().expr, "3") << "what is worked out is what shows";
}

TEST_F(CalculatorToolTest, AnErrorStaysUntilTheTextChanges) {
    type("sqrt(-1)");
    EXPECT_EQ(result(), QString::fromUtf8("= —"));
    enter();
    EXPECT_EQ(result(), kNoRealRoot);
    EXPECT_EQ(tool.ans(), 0);
    EXPECT_TRUE(tool.working().empty());
    EXPECT_EQ(reading("typed"), "sqrt(-1)  " + kNoRealRoot);
    click("⌫");  // leaves the message
    EXPECT_EQ(result(), kNoRealRoot);
    type("1");
    EXPECT_EQ(result(), QString::fromUtf8("= —"));

    click("AC");
    type("2+");
    EXPECT_EQ(result(), " ");
    EXPECT_EQ(reading("typed"), "2+  (not finished)");
    enter();
    EXPECT_EQ(result(), "Something is missing at the end");
    click("AC");
    EXPECT_EQ(result(), " ");

    // A blank display: "=" does nothing at all.
    type("   ");
    EXPECT_EQ(reading("typed"), "nothing typed");
    enter();
    EXPECT_TRUE(tool.working().empty());
    EXPECT_EQ(tool.display()->text(), "   ");
    EXPECT_FALSE(tool.error());
}

TEST_F(CalculatorToolTest, WhatHasNoAnswerSaysWhyAndOddRootsOfNegativesAreReal) {
    // Each row: what is typed, then the result line after "=" (the answer,
    // or why there is none).
    const struct {
        const char* typed;
        const char* after;
    } rows[] = {
        {"1/0", "That cannot be worked out: a number cannot be divided by zero"},
        {"0/0", "That cannot be worked out: a number cannot be divided by zero"},
        {"0^(-1)", "That cannot be worked out: a number cannot be divided by zero"},
        {"asin(2)", "That is outside asin's range: asin takes only numbers from −1 to 1"},
        {"acos(-3)", "That is outside acos's range: acos takes only numbers from −1 to 1"},
        {"sqrt(-4)", "That has no real answer: a negative number has no real square root"},
        {"log(-1)", "That has no real answer: a negative number has no real log"},
        {"ln(0)", "The log of 0 has no value: a log takes only numbers above 0"},
        {"tan(90)", "tan has no value at 90° or any odd multiple of it"},
        {"10^400", "That is too big to work out"},
        {"2+sqrt(-1)×0", "That has no real answer: a negative number has no real square root"},
        {"(-4)^(1/2)", "That has no real answer: an even root of a negative number"},
        {"(-8)^(1/3)", "= -2"},
        {"(-32)^(1/5)", "= -2"},
        {"(-8)^(2/3)", "= 4"},
        {"(-27)^(-1/3)", "= -0.333333"},
        {"(-8)^(1/3)×3", "= -6"},
        {"(-2)^3", "= -8"},
        {"2+", "Something is missing at the end"},
    };
    for (const auto& row : rows) {
        click("AC");
        type(row.typed);
        enter();
        EXPECT_EQ(result(), QString::fromUtf8(row.after)) << row.typed;
    }
    EXPECT_EQ(tool.working().size(), 6u) << "only the answers are kept";
    // The keypad's minus is the typographic one.
    click("AC");
    for (const char* key : {"(", "−", "8", ")", "xʸ", "(", "1", "÷", "3", ")"}) click(key);
    enter();
    EXPECT_EQ(result(), "= -2");
}

TEST_F(CalculatorToolTest, WhatIsTypedAfterAnAnswerlessTextReplacesIt) {
    type("asin(2)");
    enter();
    type("1/0");
    EXPECT_EQ(tool.display()->text(), "1/0");
    enter();
    EXPECT_EQ(result(), kByZero);
    click("cos");
    type("60)");
    enter();
    EXPECT_EQ(tool.working().front().expr, "cos(60)");
    EXPECT_EQ(tool.display()->text(), "0.5");

    // A text that does not read stays to be mended.
    click("AC");
    type("2+");
    enter();
    type("3");
    EXPECT_EQ(tool.display()->text(), "2+3");
}

TEST_F(CalculatorToolTest, TheWorkingAndAnsAreThereWhenTheCalculatorOpensAgain) {
    type("6×7");
    enter();
    type("1/0");
    enter();
    {
        HostedTool<CalculatorTool> again;
        ASSERT_EQ(again.tool->working().size(), 1u);
        EXPECT_EQ(again.tool->working().front().expr, QString::fromUtf8("6×7"));
        EXPECT_EQ(again.tool->workingRows()[0]->rightText(), "= 42");
        EXPECT_FALSE(again.tool->nothingYet()->isVisible());
        EXPECT_EQ(again.tool->ans(), 42);
        EXPECT_TRUE(again.tool->display()->text().isEmpty());
    }
    CalculatorTool::forgetWorking();
    HostedTool<CalculatorTool> afresh;
    EXPECT_TRUE(afresh.tool->working().empty());
    EXPECT_EQ(afresh.tool->ans(), 0);
}

TEST_F(CalculatorToolTest, TanOfNinetyDegreesIsNotDefined) {
    type("tan(90)");
    EXPECT_EQ(result(), QString::fromUtf8("= —"));
    click("AC");
    type("tan(45)");
    EXPECT_EQ(result(), "= 1");
}

TEST_F(CalculatorToolTest, TheAssistantsControls) {
    EXPECT_TRUE(tool.labSet(QStringLiteral("angles"), QStringLiteral("RAD")));
    EXPECT_TRUE(tool.labSet(QStringLiteral("expression"), QStringLiteral("sin(30)")));
    EXPECT_TRUE(tool.labPress(QStringLiteral("equals")));
    LabHarness::settle();
    EXPECT_EQ(reading("ans"), "-0.988032");
    EXPECT_EQ(reading("typed"), "-0.988032  = -0.988032");
    EXPECT_EQ(tool.angles()->selected(), QStringLiteral("rad"));
    EXPECT_TRUE(tool.labPress(QStringLiteral("clear")));
    LabHarness::settle();
    EXPECT_EQ(reading("typed"), "nothing typed");
    EXPECT_EQ(reading("working"), "sin(30) = -0.988032");
}

TEST(CalculatorToolLab, DemosReplayAndTheGoldenStateHolds) {
    const FreshSession fresh;
    LabHarness harness([] { return new CalculatorTool(); });
    EXPECT_EQ(harness.replayDemos(), QStringList());
    // The golden state is a calculator's as a new session opens it.
    CalculatorTool::forgetWorking();
    LabHarness opened([] { return new CalculatorTool(); });
    const QString mismatch = opened.goldenMismatch(QStringLiteral(QB_TOOL_GOLDEN_DIR "/calculator_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

} // namespace
} // namespace qb
