#include "quillbrook_desktop/screens/tools/expression.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qb {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal bit for bit (so 0 and −0 differ), or both not-a-number.
::testing::AssertionResult sameDouble(double actual, double expected) {
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " (bits " << std::hex << std::bit_cast<std::uint64_t>(actual)
                                         << ") is not " << std::dec << expected;
}

struct ValueCase {
    const char* text;
    bool degrees;
    Formula::Values values;
    double expected;
    double ans = 0;
};

class FormulaValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValues, evaluateBitForBit) {
    const ValueCase& c = GetParam();
    const Formula f = Formula::parse(QString::fromUtf8(c.text), c.degrees, c.ans, {QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_TRUE(sameDouble(f.at(c.values), c.expected)) << c.text;
}

const Formula::Values x3{{QStringLiteral("x"), 3}};
const Formula::Values x4{{QStringLiteral("x"), 4}};

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaValues,
    ::testing::Values(
        // Degrees, and the snap of tiny sines, cosines and tangents to 0.
        ValueCase{"sin30", true, {}, 0.49999999999999994}, ValueCase{"sin180", true, {}, 0.0},
        ValueCase{"cos90", true, {}, 0.0}, ValueCase{"tan45", true, {}, 0.9999999999999999},
        ValueCase{"asin1", true, {}, 90.0},
        // tan at an odd multiple of 90° is not defined; in radians π/2 is a
        // rounded number whose tangent is large but finite.
        ValueCase{"tan90", true, {}, kInf}, ValueCase{"tan(-90)", true, {}, kInf}, ValueCase{"tan270", true, {}, kInf},
        ValueCase{"tan(450)", true, {}, kInf}, ValueCase{"tan180", true, {}, 0.0},
        ValueCase{"tan(pi/2)", false, {}, 1.633123935319537e16},
        ValueCase{"SIN(PI/2)", false, {}, 1.0},
        // Numbers: an "e" without digits is Euler's number, multiplied.
        ValueCase{"2e3", false, {}, 2000.0}, ValueCase{"2e+3", false, {}, 2000.0}, ValueCase{"2e + 3", false, {}, 2000.0},
        ValueCase{"2e-3", false, {}, 0.002}, ValueCase{"2e", false, {}, 5.43656365691809},
        ValueCase{"e", false, {}, 2.718281828459045}, ValueCase{"5.", false, {}, 5.0}, ValueCase{".5", false, {}, 0.5},
        // Out of range reads as IEEE parsing does, never a failure.
        ValueCase{"1e400", false, {}, kInf}, ValueCase{"1e-400", false, {}, 0.0},
        ValueCase{"0.0001e99999999999999999999", false, {}, kInf},
        ValueCase{"1000e-99999999999999999999", false, {}, 0.0},
        // Function arguments without brackets are powers.
        ValueCase{"sin2x", false, x3, std::sin(2.0) * 3}, ValueCase{"sin(2x)", false, x3, std::sin(6.0)},
        ValueCase{"sinx^2", false, x3, std::sin(9.0)}, ValueCase{"sin(x)^2", false, x3, std::pow(std::sin(3.0), 2)},
        ValueCase{"√x+1", false, x4, 3.0},
        // Precedence: signs under powers, powers to the right, "!" tightest.
        ValueCase{"3!!", false, {}, 720.0}, ValueCase{"0!", false, {}, 1.0}, ValueCase{"-2^2", false, {}, -4.0},
        ValueCase{"2^3^2", false, {}, 512.0}, ValueCase{"2^-1", false, {}, 0.5}, ValueCase{"2^3!", false, {}, 64.0},
        ValueCase{"3!^2", false, {}, 36.0}, ValueCase{"2x^2", false, x3, 18.0}, ValueCase{"1/2x", false, x4, 2.0},
        ValueCase{"2*-3", false, {}, -6.0}, ValueCase{"6/-2", false, {}, -3.0},
        // Implicit multiplication and names by prefix.
        ValueCase{"(1+1)(2)", false, {}, 4.0}, ValueCase{"x(x+1)", false, x3, 12.0},
        ValueCase{"3sqrt4", false, {}, 6.0}, ValueCase{"pix", false, x3, 3.141592653589793 * 3},
        ValueCase{"xy", false, {{QStringLiteral("x"), 2}, {QStringLiteral("y"), 5}}, 10.0},
        ValueCase{"ans*2", false, {}, 42.0, 21.0},
        // Brackets forgiven at the end.
        ValueCase{"(2+3", false, {}, 5.0}, ValueCase{"2+3))", false, {}, 5.0},
        // The typed symbols.
        ValueCase{"6÷3×2", false, {}, 4.0}, ValueCase{"2π", false, {}, 6.283185307179586},
        ValueCase{"√16", false, {}, 4.0}, ValueCase{"3²", false, {}, 9.0}, ValueCase{"2³", false, {}, 8.0},
        ValueCase{"2**3", false, {}, 8.0}, ValueCase{"5−2", false, {}, 3.0},
        // Logarithms as quotients of natural logarithms.
        ValueCase{"lne", false, {}, 1.0}, ValueCase{"log100", false, {}, 2.0},
        ValueCase{"log1000", false, {}, 2.9999999999999996},
        // IEEE values are answers, not failures.
        ValueCase{"ln0", false, {}, -kInf}, ValueCase{"sqrt(-1)", false, {}, kNaN}, ValueCase{"1/0", false, {}, kInf},
        ValueCase{"-1/0", false, {}, -kInf}, ValueCase{"0/0", false, {}, kNaN}, ValueCase{"abs(-0)", false, {}, 0.0},
        ValueCase{"abs(-3)", false, {}, 3.0},
        // A variable without a value.
        ValueCase{"x+1", false, {}, kNaN}, ValueCase{"y", false, x3, kNaN},
        // The hyperbolic functions, and tanh where its quotient of
        // exponentials would be ∞/∞.
        ValueCase{"sinh(0)", false, {}, 0.0}, ValueCase{"cosh(0)", false, {}, 1.0},
        ValueCase{"tanh(1000)", false, {}, 1.0}, ValueCase{"tanh(-1000)", false, {}, -1.0}));

TEST(Formula, factorialsReachOneHundredAndSeventy) {
    const double f170 = Formula::parse(QStringLiteral("170!"), false).at();
    EXPECT_NEAR(f170 / 7.257415615307994e306, 1.0, 1e-12);
}

struct MessageCase {
    const char* text;
    const char* message;
};

class FormulaMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FormulaMessages, failToParseWithTheirMessage) {
    const MessageCase& c = GetParam();
    try {
        Formula::parse(QString::fromUtf8(c.text), false, 0, {QStringLiteral("x")});
        FAIL() << c.text << " parsed";
    } catch (const FormulaException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaMessages,
    ::testing::Values(MessageCase{"", "Type something to work out"}, MessageCase{"   ", "Type something to work out"},
                      MessageCase{"2+*3", "Unexpected \"*\""}, MessageCase{"2+", "Something is missing at the end"},
                      MessageCase{"sin", "Something is missing at the end"},
                      MessageCase{"3*", "Something is missing at the end"},
                      MessageCase{"foo", "\"foo\" is not something this tool knows"},
                      MessageCase{"xfoo", "\"foo\" is not something this tool knows"},
                      MessageCase{"exp", "\"p\" is not something this tool knows"},
                      MessageCase{"abs-3", "Unexpected \"-\""}, MessageCase{"2)3", "Unexpected \"3\""},
                      // Other white space is not removed; a character beyond
                      // the BMP is named whole.
                      MessageCase{"2\t3", "Unexpected \"\t\""}, MessageCase{"2😀", "Unexpected \"😀\""}));

TEST(Formula, factorialsOfUnsuitableValuesFailOnlyWhenEvaluated) {
    for (const char* text : {"171!", "2.5!", "(-1)!", "x!"}) {
        const Formula f = Formula::parse(QString::fromUtf8(text), false, 0, {QStringLiteral("x")});
        try {
            f.at();
            ADD_FAILURE() << text << " evaluated";
        } catch (const FormulaException& e) {
            EXPECT_EQ(e.message(), Formula::factorialMessage()) << text;
        }
    }
}

QString repeated(const char* piece, qsizetype times) { return QString::fromUtf8(piece).repeated(times); }

// Pasted texts of any length or nesting fail with a message instead of
// running out of stack (this runs under AddressSanitizer in CI).
TEST(Formula, tooLongOrTooDeepTextsFailWithAMessage) {
    const QString tooLong[] = {
        repeated("(", 100'000),
        repeated("-", 100'000),
        repeated("1+", 5'000'000),                       // 10 MB
        repeated("(", 101) + QStringLiteral("1"),         // too deep, though short
        repeated("-", 101) + QStringLiteral("1"),
        repeated("sin", 101) + QStringLiteral("1"),      // arguments without brackets
        QStringLiteral("2") + repeated("^2", 101),
        repeated("1", Formula::maxLength + 1),
    };
    for (const QString& text : tooLong) {
        try {
            Formula::parse(text, false);
            ADD_FAILURE() << text.left(20).toStdString() << "… parsed";
        } catch (const FormulaException& e) {
            EXPECT_EQ(e.message(), Formula::tooLongMessage()) << text.left(20).toStdString();
        }
    }
    // The limits themselves are allowed; spaces do not count.
    EXPECT_EQ(Formula::parse(repeated("(", 100) + QStringLiteral("7"), false).at(), 7.0);
    EXPECT_EQ(Formula::parse(repeated("-", 100) + QStringLiteral("7"), false).at(), 7.0);
    // A thousand ones is a number beyond any double: infinity.
    EXPECT_EQ(Formula::parse(repeated("1", Formula::maxLength) + repeated(" ", 50), false).at(), kInf);
}

TEST(Formula, cleanRoundsAwayFloatNoise) {
    EXPECT_EQ(Formula::clean(0.1 + 0.2), 0.3);
    EXPECT_EQ(Formula::clean(1.0 / 3), 0.333333333333);
    EXPECT_EQ(Formula::clean(-2.00000000000001), -2.0);
    EXPECT_EQ(Formula::clean(123456.78901234567), 123456.789012);
    EXPECT_EQ(Formula::clean(0.49999999999999994), 0.5);
    EXPECT_TRUE(sameDouble(Formula::clean(kInf), kInf));
    EXPECT_TRUE(std::isnan(Formula::clean(kNaN)));
}

// Random texts over the formula alphabet: each one parses and evaluates,
// or fails with one of the language's own messages; nothing else escapes.
TEST(Formula, randomTextsParseOrFailWithALanguageMessage) {
    const QStringList alphabet = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("."), QStringLiteral("e"),
        QStringLiteral("x"), QStringLiteral("pi"), QStringLiteral("ans"), QStringLiteral("sin"), QStringLiteral("asin"),
        QStringLiteral("tanh"), QStringLiteral("log"), QStringLiteral("ln"), QStringLiteral("sqrt"),
        QStringLiteral("abs"), QStringLiteral("q"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
        QStringLiteral("/"), QStringLiteral("^"), QStringLiteral("!"), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral(" "), QStringLiteral("×"), QStringLiteral("÷"), QStringLiteral("−"), QStringLiteral("π"),
        QStringLiteral("√"), QStringLiteral("²"), QStringLiteral("³"), QStringLiteral("**"), QStringLiteral("E"),
        QStringLiteral("\t"), QStringLiteral("é"), QStringLiteral("😀"), QStringLiteral("9999"), QStringLiteral("e-"),
        // Operands weigh more, so that a good share of texts are formulas.
        QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("sin("),
        QStringLiteral("(x"), QStringLiteral("+x"), QStringLiteral("*2")};
    const QStringList fixedMessages = {Formula::emptyMessage(), Formula::missingMessage(), Formula::tooLongMessage(),
                                       Formula::factorialMessage()};
    auto isLanguageMessage = [&](const QString& m) {
        return fixedMessages.contains(m) ||
               (m.startsWith(QStringLiteral("Unexpected \"")) && m.endsWith(u'"') && m.size() >= 14) ||
               (m.startsWith(u'"') && m.endsWith(QStringLiteral("\" is not something this tool knows")));
    };

    SeededRandom random(20261217);
    int parsed = 0;
    for (int i = 0; i < 20'000; ++i) {
        QString text;
        const std::uint32_t length = random.nextInt(i % 100 == 0 ? 400 : 24);
        for (std::uint32_t k = 0; k < length; ++k) text += alphabet[qsizetype(random.nextInt(std::uint32_t(alphabet.size())))];
        try {
            const Formula f = Formula::parse(text, random.nextBool(), 1.5, {QStringLiteral("x")});
            ++parsed;
            f.at({{QStringLiteral("x"), random.nextDouble() * 20 - 10}});
        } catch (const FormulaException& e) {
            EXPECT_TRUE(isLanguageMessage(e.message())) << text.toStdString() << " → " << e.message().toStdString();
        }
    }
    // The alphabet is rich enough that the property covers real formulas.
    EXPECT_GT(parsed, 1'000);
}

} // namespace
} // namespace qb
