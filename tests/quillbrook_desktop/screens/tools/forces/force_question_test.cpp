#include "quillbrook_desktop/screens/tools/forces/force_question.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace qb::forces {
namespace {

std::string text(const QString& s) { return s.toStdString(); }

// The first question of this kind, over seeds 1, 2, …, that `wanted` accepts.
ForceQuestion questionWhere(int kind, const std::function<bool(const ForceQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        ForceQuestion q = ForceQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

ForceQuestion numeric(double answer, const char* unit = "m/s") {
    ForceQuestion q;
    q.kind = 7;
    q.answer = answer;
    q.unit = QString::fromUtf8(unit);
    return q;
}

TEST(ForceQuestion, RandomNeverRepeatsThePreviousKindAndSpreadsOverTheOthers) {
    SeededRandom rng(42);
    constexpr int kDraws = 5000;
    std::array<int, ForceQuestion::kKinds> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const ForceQuestion q = ForceQuestion::random(rng, 4);
        ASSERT_NE(q.kind, 4);
        ++counts[std::size_t(q.kind)];
    }
    const double each = kDraws / 10.0;
    for (int kind = 0; kind < ForceQuestion::kKinds; ++kind)
        if (kind != 4) EXPECT_NEAR(counts[std::size_t(kind)], each, 5 * std::sqrt(each)) << kind;
    // A chain of draws, each after the one before, never repeats.
    int previous = ForceQuestion::random(rng).kind;
    for (int i = 0; i < 2000; ++i) {
        const int kind = ForceQuestion::random(rng, previous).kind;
        ASSERT_NE(kind, previous);
        previous = kind;
    }
}

TEST(ForceQuestion, ReadsTheFirstUnsignedNumberOfWhatWasTyped) {
    struct Row {
        const char* typed;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"1,800", 1800}, {".5", 0.5}, {"about 12 N", 12}, {"−2.67", 2.67}, {"-2.67", 2.67},
        {"2.5e3", 2.5},  {"", std::nullopt}, {"none", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(readForceAnswer(QString::fromUtf8(row.typed)), row.value) << row.typed;
}

TEST(ForceQuestion, ToleranceIsOnePerCentOrAHundredthWithItsBoundsRight) {
    struct Row {
        double answer;
        const char* typed;
        bool right;
    };
    const Row rows[] = {
        {0.4, "0.39", true},  {0.4, "0.38", false}, {0.4, "0.411", true}, {0.4, "-0.4", true},
        {1800, "1782", true}, {1800, "1818", true}, {1800, "1781.9", false}, {1800, "1818.1", false},
        {1800, "1,800 N", true}, {4.5, "", false},    {4.5, "no idea", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(numeric(row.answer).check(QString::fromUtf8(row.typed)), row.right) << row.answer << " " << row.typed;
}

TEST(ForceQuestion, KindsWorkTheirNumbersAsTheTableSays) {
    const ForceQuestion right = questionWhere(0, [](const ForceQuestion& q) { return q.text.contains(u"5 N and 12 N"); });
    EXPECT_DOUBLE_EQ(*right.answer, 13);
    EXPECT_EQ(text(right.working[1]), "R = √(5² + 12²) = √169 = 13 N");
    EXPECT_EQ(text(right.working[2]), "Its direction: tan α = 12 ÷ 5, α = 67.4° from the 5 N force.");

    const ForceQuestion angled = questionWhere(1, [](const ForceQuestion& q) {
        return q.text.contains(u"of 5 N and 4 N") && q.text.contains(u"120°");
    });
    EXPECT_EQ(text(angled.working[1]), "R² = 25 + 16 + 2 × 5 × 4 × cos 120° = 21");
    EXPECT_EQ(text(angled.answerText()), "4.58 N");

    const ForceQuestion slope = questionWhere(5, [](const ForceQuestion& q) { return q.text.contains(u"37°"); });
    EXPECT_EQ(text(slope.answerText()), "6.02 m/s²");
    EXPECT_TRUE(slope.working[1].endsWith(u"6.02 m/s² (whatever its mass)"));

    const ForceQuestion together = questionWhere(6, [](const ForceQuestion& q) {
        return q.text.startsWith(u"A trolley of mass 2 kg moving at 6 m/s") && q.text.contains(u"mass 1 kg");
    });
    EXPECT_DOUBLE_EQ(*together.answer, 4);
    EXPECT_EQ(text(together.working[2]), "v = 12 ÷ 3 = 4 m/s");

    const ForceQuestion recoil = questionWhere(7, [](const ForceQuestion& q) {
        return q.text.startsWith(u"A gun of mass 5 kg") && q.text.contains(u"0.01 kg at 200");
    });
    EXPECT_DOUBLE_EQ(*recoil.answer, 0.4);
    EXPECT_TRUE(recoil.check(QStringLiteral("0.39")));
    EXPECT_FALSE(recoil.check(QStringLiteral("0.38")));

    const ForceQuestion stop = questionWhere(8, [](const ForceQuestion&) { return true; });
    EXPECT_TRUE(stop.working[1].contains(u"= −")) << "the change of momentum is negative";
    EXPECT_GT(*stop.answer, 0);
}

TEST(ForceQuestion, FrictionOnTheFloorOffersOnlyPullsPastTheLimitPlusFive) {
    int seen = 0;
    for (std::uint64_t seed = 1; seed < 3000; ++seed) {
        SeededRandom rng(seed);
        const ForceQuestion q = ForceQuestion::make(4, rng);
        if (!q.text.startsWith(u"A block of mass 10 kg") || !q.text.contains(u"friction is 0.25")) continue;
        ++seen;
        EXPECT_FALSE(q.text.contains(u"force of 30 N")) << "30 is not strictly past 25 + 5";
        if (q.text.contains(u"force of 40 N")) EXPECT_DOUBLE_EQ(*q.answer, 1.5);
    }
    EXPECT_GT(seen, 20);
}

TEST(ForceQuestion, TheChoiceKindShufflesItsFourOptionsAndTakesOnlyTheRightOne) {
    SeededRandom rng(3);
    const ForceQuestion q = ForceQuestion::make(ForceQuestion::kChoiceKind, rng);
    ASSERT_TRUE(q.isChoice());
    ASSERT_EQ(q.choices->size(), 4);
    EXPECT_TRUE(q.choices->contains(q.correct));
    EXPECT_EQ(q.unit, QString());
    EXPECT_EQ(q.working.size(), 1);
    EXPECT_EQ(q.answerText(), q.correct);
    EXPECT_TRUE(q.check(q.correct));
    EXPECT_FALSE(q.check(q.correct.toUpper()));
    // Over many draws the right option stands in every place.
    std::array<bool, 4> places{};
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        SeededRandom r(seed);
        const ForceQuestion c = ForceQuestion::make(ForceQuestion::kChoiceKind, r);
        places[std::size_t(c.choices->indexOf(c.correct))] = true;
    }
    EXPECT_EQ(places, (std::array<bool, 4>{true, true, true, true}));
}

TEST(ForceQuestion, EveryNumericKindHasAPositiveAnswerWithAUnit) {
    for (int kind = 0; kind < ForceQuestion::kChoiceKind; ++kind)
        for (std::uint64_t seed = 1; seed < 40; ++seed) {
            SeededRandom rng(seed);
            const ForceQuestion q = ForceQuestion::make(kind, rng);
            ASSERT_EQ(q.kind, kind);
            ASSERT_TRUE(q.answer) << kind;
            EXPECT_GT(*q.answer, 0) << kind;
            EXPECT_FALSE(q.unit.isEmpty()) << kind;
            EXPECT_TRUE(q.check(q.answerText())) << kind << ": its own answer text is right";
        }
}

} // namespace
} // namespace qb::forces
