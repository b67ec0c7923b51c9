#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace qb {
namespace {

TEST(DrawKind, NeverRepeatsThePreviousKindAndSpreadsOverTheOthers) {
    SeededRandom rng(7);
    constexpr int kKinds = 4, kDraws = 6000;
    std::array<int, kKinds> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int kind = drawKind(rng, kKinds, 2);
        ASSERT_NE(kind, 2);
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, kKinds);
        ++counts[std::size_t(kind)];
    }
    // Uniform over the other three: 2000 each, within 5 standard deviations.
    for (int kind : {0, 1, 3}) EXPECT_NEAR(counts[std::size_t(kind)], kDraws / 3, 5 * std::sqrt(kDraws * 2.0 / 9)) << kind;
}

TEST(DrawKind, TheFirstDrawStandsWithoutAPreviousKindOrWithOneKind) {
    SeededRandom a(3), b(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(drawKind(a, 5, std::nullopt), int(b.nextInt(5)));
    // One kind: the previous kind cannot be avoided, and the draw still ends.
    SeededRandom rng(1);
    EXPECT_EQ(drawKind(rng, 1, 0), 0);
}

TEST(Pick, TakesTheElementAtTheNextWholeNumberBelowTheSize) {
    SeededRandom a(11), b(11);
    const QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pick(a, list), list[qsizetype(b.nextInt(3))]);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pick(a, {10.0, 20.0}), b.nextInt(2) == 0 ? 10.0 : 20.0);
}

TEST(ShuffledChoices, ShufflesACopyWithTheGenerator) {
    SeededRandom a(5), b(5);
    const QStringList options{QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    QStringList expected = options;
    b.shuffle(expected);
    EXPECT_EQ(shuffledChoices(a, options), expected);
}

struct ReadRow {
    const char* typed;
    std::optional<double> value;
};

TEST(ReadTypedAnswer, ReadsTheFirstNumberOfWhatWasTyped) {
    const ReadRow rows[] = {
        {"1,250", 1250},        // thousands comma dropped
        {"12 N", 12},           // a unit after it
        {"about 12", 12},       // words before it
        {"no digits", std::nullopt},
        {"", std::nullopt},
        {"3 then 4", 3},        // the first of two numbers
        {"\u22122.5", -2.5},    // the typographic minus is a minus
        {"-2.5", -2.5},
        {".5 m", 0.5},
        {"12.", 12},
        {"x = -0.75 s", -0.75},
    };
    for (const auto& row : rows) EXPECT_EQ(readTypedAnswer(QString::fromUtf8(row.typed)), row.value) << row.typed;
}

TEST(ReadUnsignedAnswer, TheFirstNumberWithoutItsSign) {
    const struct {
        const char* typed;
        std::optional<double> value;
    } rows[] = {
        {"2,903", 2903}, {"−30", 30}, {"-30", 30}, {"45°W", 45}, {"about .5 h", 0.5}, {"4 p.m.", 4},
        {"", std::nullopt}, {"none", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(readUnsignedAnswer(QString::fromUtf8(row.typed)), row.value) << row.typed;
    // Digits beyond a double's range are no number.
    EXPECT_EQ(readUnsignedAnswer(QString(400, u'9')), std::nullopt);
}

struct ToleranceRow {
    const char* name;
    const char* typed;
    double answer;
    Tolerance tolerance;
    bool right;
};

TEST(NumericCheck, RightWithinTheLargerOfTheFractionAndTheFloor) {
    const ToleranceRow rows[] = {
        {"at the upper edge", "12.625", 12.5, {0.01, 0}, true},
        {"at the lower edge", "12.375", 12.5, {0.01, 0}, true},
        {"just past the edge", "12.6250001", 12.5, {0.01, 0}, false},
        // 0.33 − 0.3 is 0.030000000000000027 in binary, 10 % of 0.3 is
        // 0.030000000000000002: the relative margin of 1e-9 keeps it right.
        {"binary edge", "0.33", 0.3, {0.1, 0}, true},
        {"past the binary edge", "0.3300001", 0.3, {0.1, 0}, false},
        {"the floor wins", "0.25", 0.2, {0.01, 0.05}, true},
        {"past the floor", "0.2501", 0.2, {0.01, 0.05}, false},
        {"negative answer", "\u2212 5", -5, {0.01, 0}, false},  // the sign must touch the digits
        {"negative typed", "\u22125", -5, {0.01, 0}, true},
        {"sign matters", "5", -5, {0.01, 0}, false},
        {"exact, binary sum", "0.3", 0.1 + 0.2, {}, true},
        {"no number", "twelve", 12, {0.5, 1}, false},
        {"empty", "", 0, {0.5, 1}, false},
        {"with its unit", "1,250 J", 1250, {0.01, 0}, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(numericCheck(QString::fromUtf8(row.typed), row.answer, row.tolerance), row.right) << row.name;
}

TEST(ChoiceCheck, RightOnlyForTheCorrectOptionAsWritten) {
    EXPECT_TRUE(choiceCheck(QStringLiteral("Force"), QStringLiteral("Force")));
    EXPECT_FALSE(choiceCheck(QStringLiteral("force"), QStringLiteral("Force")));
    EXPECT_FALSE(choiceCheck(QString(), QStringLiteral("Force")));
}

TEST(AnswerText, TheCorrectOptionOrTheValueAtTheToolsPlacesWithItsUnit) {
    PracticeQuestion numeric{.answer = 12.345, .unit = QStringLiteral("N m")};
    EXPECT_EQ(answerText(numeric, 2), QStringLiteral("12.35 N m"));
    EXPECT_EQ(answerText(numeric, 0), QStringLiteral("12 N m"));
    PracticeQuestion bare{.answer = -2.5};
    EXPECT_EQ(answerText(bare, 1), QStringLiteral("\u22122.5"));
    PracticeQuestion tiny{.answer = -0.001, .unit = QStringLiteral("m")};
    EXPECT_EQ(answerText(tiny, 1), QStringLiteral("0 m"));  // never "−0"
    PracticeQuestion choice{.choices = QStringList{QStringLiteral("Mass"), QStringLiteral("Force")},
                            .correct = QStringLiteral("Force")};
    EXPECT_EQ(answerText(choice, 2), QStringLiteral("Force"));
}

} // namespace
} // namespace qb
