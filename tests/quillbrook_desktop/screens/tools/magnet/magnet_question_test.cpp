#include "quillbrook_desktop/screens/tools/magnet/magnet_question.h"

#include <gtest/gtest.h>

#include <array>

namespace qb::magnet {
namespace {

MagnetQuestion numericWith(double answer, const char* unit) {
    MagnetQuestion q;
    q.answer = answer;
    q.unit = QString::fromUtf8(unit);
    return q;
}

TEST(MagnetQuestionCheck, ReadsTheFirstNumberWithinHalfAPercentOrAFloor) {
    struct Case { double answer; const char* typed; bool right; };
    for (const Case& c : {Case{1200, "1,200", true}, Case{0.38, "about 0.38 A", true}, Case{0.38, "no idea", false},
                          Case{0.02, "0.015", true}, Case{0.02, "0.025", true}, Case{0.02, "0.0149", false},
                          Case{0.02, "0.0251", false}, Case{1200, "1206", true}, Case{1200, "1207", false},
                          Case{3.6666666666, "3.67", true}, Case{-2, "\u22122", true}, Case{5, "", false}})
        EXPECT_EQ(numericWith(c.answer, "A").check(QString::fromUtf8(c.typed)), c.right) << c.typed;
    MagnetQuestion choiceQuestion;
    choiceQuestion.choices = QStringList{QStringLiteral("1")};
    EXPECT_FALSE(choiceQuestion.check(QStringLiteral("1"))) << "a choice question has no number";
}

TEST(MagnetQuestionCheck, AnswerTextWritesPercentWithoutASpace) {
    EXPECT_EQ(numericWith(95, "%").answerText(), QStringLiteral("95%"));
    EXPECT_EQ(numericWith(220.0 * 0.2 / 12, "A").answerText(), QStringLiteral("3.67 A"));
    EXPECT_EQ(numericWith(0.303030, "A").answerText(), QStringLiteral("0.303 A"));
    EXPECT_EQ(numericWith(1200, "").answerText(), QStringLiteral("1,200"));
}

TEST(MagnetQuestionMake, EveryKindIsWellFormedAndOtherKindsAreTheory) {
    SeededRandom rng(3);
    for (int kind = 0; kind < 9; ++kind) {
        for (int n = 0; n < 20; ++n) {
            const MagnetQuestion q = MagnetQuestion::make(kind, rng);
            EXPECT_EQ(q.kind, kind);
            EXPECT_FALSE(q.text.isEmpty());
            EXPECT_FALSE(q.working.isEmpty());
            if (kind >= 7) {
                ASSERT_TRUE(q.isChoice());
                EXPECT_EQ(q.choices->size(), 4);
                EXPECT_EQ(q.choices->at(q.correctIndex), q.correct);
                EXPECT_EQ(q.answerText(), q.correct);
                EXPECT_FALSE(q.answer);
            } else {
                ASSERT_TRUE(q.answer);
                EXPECT_TRUE(q.check(q.answerText())) << q.text.toStdString();
                EXPECT_TRUE(q.working.last().contains(v(*q.answer)) || kind == 3) << q.working.last().toStdString();
            }
        }
    }
    for (int other : {-1, 9, 42}) EXPECT_EQ(MagnetQuestion::make(other, rng).kind, 8);
}

TEST(MagnetQuestionMake, KindTwoShowsAndTakesThreeSixtySeven) {
    // Draw until 220 V, 12 V and 0.2 A come up: the answer reads 3.67 A.
    SeededRandom rng(11);
    for (int n = 0; n < 2000; ++n) {
        const MagnetQuestion q = MagnetQuestion::make(2, rng);
        if (!q.text.contains(QStringLiteral("0.2 A from a 220 V supply and gives 12 V"))) continue;
        EXPECT_EQ(q.answerText(), QStringLiteral("3.67 A"));
        EXPECT_TRUE(q.check(QStringLiteral("3.67")));
        EXPECT_EQ(q.working.last(), QStringLiteral("Is = 220 \u00D7 0.2 \u00F7 12 = 3.67 A"));
        return;
    }
    FAIL() << "the case never came up";
}

TEST(MagnetQuestionMake, DrawsInTheWrittenOrder) {
    // Kind 0 takes Np, then the ratio, then Vp: the same draws from a twin
    // generator give the same question and leave both generators level.
    SeededRandom a(5), b(5);
    const MagnetQuestion q = MagnetQuestion::make(0, a);
    const double np = pick(b, {100.0, 200.0, 500.0, 1000.0, 2000.0});
    const double r = pick(b, {0.05, 0.1, 0.25, 0.5, 2.0, 4.0, 10.0});
    const double vp = pick(b, {120.0, 240.0});
    EXPECT_DOUBLE_EQ(*q.answer, vp * r);
    EXPECT_TRUE(q.text.contains(groupedText(np) + QStringLiteral(" turns on its primary")));
    EXPECT_EQ(a.nextU64(), b.nextU64()) << "no draw more, none less";
}

TEST(MagnetQuestionRandom, NeverRepeatsAKindAndTheRightOptionIsUniform) {
    SeededRandom rng(17);
    std::optional<int> previous;
    std::array<int, 9> kinds{};
    for (int n = 0; n < 900; ++n) {
        const MagnetQuestion q = MagnetQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        ++kinds[std::size_t(q.kind)];
        previous = q.kind;
    }
    for (int count : kinds) EXPECT_GT(count, 50);
    std::array<int, 4> places{};
    for (int n = 0; n < 4000; ++n) ++places[std::size_t(MagnetQuestion::make(7 + n % 2, rng).correctIndex)];
    for (int count : places) EXPECT_NEAR(count, 1000, 120);
}

} // namespace
} // namespace qb::magnet
