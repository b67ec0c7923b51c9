#include "quillbrook/exam/calculator.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using qb::Calculator;

namespace {

// Presses a line of keys separated by blanks; a run of digits and points
// ("1234566.5") is typed one key at a time.
void type(Calculator& calc, const QString& line) {
    for (const QString& token : line.split(u' ', Qt::SkipEmptyParts)) {
        const bool number = std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
        if (number && token.size() > 1)
            for (QChar c : token) calc.press(QString(c));
        else
            calc.press(token);
    }
}

struct Case {
    const char* name;
    const char* keys;
    const char* display;
};

class CalculatorKeys : public ::testing::TestWithParam<Case> {};

TEST_P(CalculatorKeys, ShowsTheExpectedDisplay) {
    Calculator calc;
    type(calc, QString::fromUtf8(GetParam().keys));
    EXPECT_EQ(calc.display(), QString::fromUtf8(GetParam().display)) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorKeys,
    ::testing::Values(
        Case{"LeftToRightWithoutPrecedence", "2 + 3 × 4 =", "20"},
        Case{"PercentOfTheStoredOperand", "200 + 10 % =", "220"},
        Case{"PercentUnderTimes", "50 × 10 % =", "5"},
        Case{"ExponentTieRoundsUp", "1234566.5 × 1000000 =", "1.234567e+12"},
        Case{"DivisionByZero", "1 ÷ 0 =", "Error"},
        Case{"ErrorIgnoresDigits", "1 ÷ 0 = 5", "Error"},
        Case{"ClearAfterError", "1 ÷ 0 = 5 C", "0"},
        Case{"NegativeRoot", "4 ± √", "Error"},
        Case{"OperandRepeatedByEquals", "5 + =", "10"},
        Case{"NoRepeatOfTheLastOperation", "5 + = =", "10"},
        Case{"SecondOperatorReplacesTheFirst", "9 + − 4 =", "5"},
        Case{"PointFirst", ".", "0."},
        Case{"SecondPointIgnored", "1 . 5 .", "1.5"},
        Case{"FourteenDigitsKept", "123456789012345", "12345678901234"},
        Case{"SignAndPointDoNotCount", "1234567.8901234 ± 5", "-1234567.8901234"},
        Case{"BackspaceOnOneDigit", "7 ⌫", "0"},
        Case{"BackspaceOnNegativeDigit", "7 ± ⌫", "0"},
        Case{"BackspaceAfterResult", "3 + 4 = ⌫", "7"},
        Case{"SignOnZero", "±", "0"},
        Case{"SignOnZeroPoint", ". ±", "-0."},
        Case{"RootOfTwo", "2 √", "1.41421356237"},
        Case{"LargeProduct", "123456 × 10000000 =", "1.234560e+12"},
        Case{"SmallQuotient", "1 ÷ 3000000000 =", "3.333333e-10"},
        Case{"ShortestBelowOneMillionth", "1 ÷ 8000000 =", "1.25e-7"},
        Case{"TwelveFigures", "2 ÷ 3 =", "0.666666666667"},
        Case{"FloatingSum", ".1 + .2 =", "0.3"},
        Case{"Halves", "10 ÷ 4 =", "2.5"},
        Case{"WholeQuotient", "6 ÷ 2 =", "3"},
        Case{"NegativeExponentWithoutLeadingZeros", "0.0000005 ± ÷ 1000 =", "-5.000000e-10"},
        Case{"ChainShowsTheRunningResult", "2 + 3 ×", "5"},
        Case{"MemoryRecall", "5 M+ C MR", "5"},
        Case{"MemorySubtract", "5 M+ 2 M− MR", "3"},
        Case{"OverflowIsAnError", "99999999999999 × 99999999999999 = × = × = × = × = × = × = × = × = × =", "Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Calculator, ClearKeepsTheMemoryAndTheMemoShowsIt) {
    Calculator calc;
    type(calc, "5 M+ 1 ÷ 0 =");
    EXPECT_TRUE(calc.error());
    calc.press("C");
    EXPECT_EQ(calc.memory(), 5);
    EXPECT_EQ(calc.memo(), "M ");
    type(calc, "12 +");
    EXPECT_EQ(calc.memo(), "M 12 +");
    calc.press("MC");
    EXPECT_EQ(calc.memo(), "12 +");
    calc.press("=");
    EXPECT_EQ(calc.memo(), "");
    EXPECT_EQ(calc.value(), 24);
}

TEST(Calculator, FormatWritesNumbersAsTheDisplayDoes) {
    EXPECT_EQ(Calculator::format(-0.0), "0");
    EXPECT_EQ(Calculator::format(-42), "-42");
    EXPECT_EQ(Calculator::format(999999999999999), "999999999999999");
    EXPECT_EQ(Calculator::format(1e15), "1000000000000000.0");
    EXPECT_EQ(Calculator::format(1e21), "1e+21");
    EXPECT_EQ(Calculator::format(-1.5e-7), "-1.5e-7");
    EXPECT_EQ(Calculator::format(0.1), "0.1");
}

TEST(Calculator, ExactTiesRoundToTheLargerMagnitudeUnlikePrintf) {
    // Each value is exact in binary, so printf would round these ties to even.
    EXPECT_EQ(Calculator::exponential6(1000000500000), "1.000001e+12");
    EXPECT_EQ(Calculator::exponential6(12345625), "1.234563e+7");
    EXPECT_EQ(Calculator::exponential6(-12345625), "-1.234563e+7");
    EXPECT_EQ(Calculator::exponential6(9999999.5), "1.000000e+7");
    EXPECT_EQ(Calculator::precision12(123456789012.5), 123456789013);
    EXPECT_EQ(Calculator::precision12(-123456789012.5), -123456789013);
}

} // namespace
