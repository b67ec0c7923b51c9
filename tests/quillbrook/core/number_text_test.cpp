#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace qb {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expected texts are written with a leading ASCII "-" for the typographic
// minus and "N" for the naira sign, so the tables stay readable; compared as
// UTF-8 so a failure prints the text.
std::string shown(const char* text) {
    QString s = QString::fromUtf8(text).replace(u'N', QChar(0x20A6));
    if (s.startsWith(u'-')) s[0] = QChar(0x2212);
    return s.toStdString();
}

struct TextCase {
    const char* name;
    double value;
    int places;
    const char* expected;
};

TEST(NumberText, ShortestRoundTripInJavaScriptLayout) {
    const TextCase cases[] = {
        {"zero", 0.0, 0, "0"},
        {"negativeZero", -0.0, 0, "0"},
        {"whole", 100, 0, "100"},
        {"negative", -3, 0, "-3"},
        {"shortestNotPrintf", 0.1 + 0.2, 0, "0.30000000000000004"},
        {"smallestPlain", 1e-6, 0, "0.000001"},
        {"belowPlainRange", 1.5e-7, 0, "1.5e-7"},
        {"largestPlain", 123456789012345680000.0, 0, "123456789012345680000"},
        {"fromExponentForm", 1e21, 0, "1e+21"},
        {"negativeExponentForm", -1.5e300, 0, "-1.5e+300"},
        {"denormal", 5e-324, 0, "5e-324"},
        {"largestDouble", std::numeric_limits<double>::max(), 0, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value).toStdString(), shown(c.expected)) << c.name;
}

TEST(NumberText, FixedRoundsHalfAwayFromZeroAndTrims) {
    const TextCase cases[] = {
        {"tieUp", 0.25, 1, "0.3"},
        {"tieAwayFromZero", -0.25, 1, "-0.3"},
        {"tieToOddWhole", 2.5, 0, "3"},
        {"negativeTieWhole", -2.5, 0, "-3"},
        // 1.45 is stored a hair below 1.45 and printf writes 1.4; scaled by
        // ten it is exactly 14.5, which std::round takes up.
        {"scaledTie", 1.45, 1, "1.5"},
        {"negativeZero", -0.0, 2, "0"},
        {"roundsToNegativeZero", -0.04, 1, "0"},
        {"trailingZerosDropped", 2.5, 2, "2.5"},
        {"barePointDropped", 3.0, 2, "3"},
        {"negativeWhole", -3, 1, "-3"},
        {"tinyRoundsUp", 0.00005, 4, "0.0001"},
        {"ordinary", 6.018, 2, "6.02"},
        {"noGrouping", 1234.5678, 2, "1234.57"},
        {"largeStaysPlain", 1e21, 0, "1000000000000000000000"},
        {"largeUsesShortestDigits", 1e23, 2, "100000000000000000000000"},
        {"manyPlacesNoNoise", 0.1, 25, "0.1"},
        {"negativePlacesAsZero", 12.5, -1, "13"},
        {"notANumber", kNaN, 2, "\u2014"},
        {"infinite", -kInf, 2, "\u2014"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.places).toStdString(), shown(c.expected)) << c.name;
}

TEST(NumberText, SignificantFigures) {
    const TextCase cases[] = {
        {"tieAway", 112.5, 3, "113"},
        {"negativeTieAway", -112.5, 3, "-113"},
        {"wholeDigitsKept", 123456, 3, "123000"},
        {"small", 0.000123456, 3, "0.000123"},
        {"carriesToNewDigit", 9.996, 3, "10"},
        {"trailingZerosDropped", 2.0, 3, "2"},
        {"ordinary", 12.72, 3, "12.7"},
        {"fraction", 0.3333, 3, "0.333"},
        {"zero", 0.0, 3, "0"},
        {"negativeZero", -0.0, 3, "0"},
        {"veryLarge", 1.5e25, 2, "15000000000000000000000000"},
        {"veryLargeRounded", 1.2345e30, 3, "1230000000000000000000000000000"},
        {"verySmall", 1.23456e-9, 2, "0.0000000012"},
        {"atLeastOneFigure", 47, 0, "50"},
        {"notFinite", kInf, 3, "\u2014"},
    };
    for (const auto& c : cases) EXPECT_EQ(significantText(c.value, c.places).toStdString(), shown(c.expected)) << c.name;
}

TEST(NumberText, GroupedAndNaira) {
    const TextCase grouped[] = {
        {"thousands", 1250, 0, "1,250"},
        {"hundredThousand", 100000, 2, "100,000"},
        {"negativeWithDecimals", -1234567.5, 1, "-1,234,567.5"},
        {"carryIntoNewGroup", 999.999, 2, "1,000"},
        {"short", 123, 2, "123"},
        {"belowOne", 0.5, 2, "0.5"},
    };
    for (const auto& c : grouped) EXPECT_EQ(groupedText(c.value, c.places).toStdString(), shown(c.expected)) << c.name;

    const TextCase naira[] = {
        {"amount", 1250, 2, "N1,250"},
        {"minusBeforeSign", -5, 2, "-N5"},
        {"trimmedKobo", 1250.5, 2, "N1,250.5"},
        {"kobo", 1234567.891, 2, "N1,234,567.89"},
        {"roundsToZero", -0.004, 2, "N0"},
        {"wholeNaira", 1234.5, 0, "N1,235"},
    };
    for (const auto& c : naira) EXPECT_EQ(nairaText(c.value, c.places).toStdString(), shown(c.expected)) << c.name;
    EXPECT_EQ(nairaText(1250).toStdString(), shown("N1,250"));
}

TEST(NumberText, ReadsTypedNumbersLeniently) {
    const struct {
        const char* typed;
        double value;
    } accepted[] = {
        {"3", 3},
        {"  1,250 ", 1250},
        {"-3", -3},
        {"\u2212" "3", -3},
        {"+3", 3},
        {"N1,250", 1250},
        {"-N3", -3},
        {"N-3", -3},
        {"1,234,567.25", 1234567.25},
        {"2.5E-4", 0.00025},
        {"1e3", 1000},
        {"1e\u2212" "3", 0.001},
        {".5", 0.5},
        {"5.", 5},
        {"0.1", 0.1},
    };
    for (const auto& c : accepted) {
        // Only the typographic minus and naira sign are replaced here: the
        // rows use them as typed.
        const QString typed = QString::fromUtf8(c.typed).replace(u'N', QChar(0x20A6));
        const auto read = readNumber(typed);
        ASSERT_TRUE(read.has_value()) << c.typed;
        EXPECT_EQ(*read, c.value) << c.typed;
    }

    const char* refused[] = {"",     "   ",   "-",    "+",     "\u20A6", "1.2.3", "inf",    "nan",   "NaN",
                             "Infinity", "0x1A", "1e",   "1e+",   "abc",    "1,",    ",5",     "1,,250", "--3",
                             "-+3",  "3-",    "1 250", "1e400", "\u20A6\u20A63", "1.5kg", "\u00BD", "\uFF13"};
    for (const char* typed : refused) EXPECT_FALSE(readNumber(QString::fromUtf8(typed)).has_value()) << typed;
}

TEST(NumberText, ShownNumbersReadBackExactly) {
    SeededRandom random(7);
    for (int i = 0; i < 2000; ++i) {
        // Spread over the whole range of magnitudes, both signs.
        const double v = (random.nextDouble() - 0.5) * std::pow(10.0, int(random.nextInt(60)) - 30);
        const auto back = readNumber(numberText(v));
        ASSERT_TRUE(back.has_value()) << numberText(v).toStdString();
        EXPECT_EQ(*back, v) << numberText(v).toStdString();
    }
}

TEST(NumberText, ReadDecimalIsStrict) {
    struct Row {
        const char* text;
        double value;
    };
    const Row accepted[] = {
        {" -1.5e3 ", -1500}, {".5", 0.5},      {"5.", 5},        {"+2", 2},          {"2.5E-4", 0.00025},
        {"0", 0},            {"1e400", kInf},  {"-1e400", -kInf}, {"1e-400", 0},     {"0.000e999999", 0},
        {"4.9e-324", 4.9e-324}, {"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& row : accepted) {
        const auto read = readDecimal(QString::fromUtf8(row.text));
        ASSERT_TRUE(read.has_value()) << row.text;
        EXPECT_EQ(*read, row.value) << row.text;
    }
    EXPECT_TRUE(std::signbit(*readDecimal(u"-0")));

    const char* refused[] = {"1,000", "\u20A6" "5", "inf", "nan", "NaN", "Infinity", "0x1A", "1e", "1e+", "",
                             "   ",   ".",          "-",   "\u2212" "5", "1.2.3", "5 kg", "--1", "e5", "1 000"};
    for (const char* text : refused) EXPECT_FALSE(readDecimal(QString::fromUtf8(text)).has_value()) << text;
}

} // namespace
} // namespace qb
