#include "quillbrook_desktop/screens/tools/probability/probability_question.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <array>

namespace qb::probability {
namespace {

using test::questionWith;

TEST(ProbQuestions, SumOfTwoDice) {
    const ProbQuestion seven = questionWith<ProbQuestion>(0, {"sum of the numbers is 7?"});
    EXPECT_EQ(seven.exact, Frac(1, 6));
    ASSERT_EQ(seven.working.size(), 3);
    EXPECT_EQ(seven.working[1],
              QStringLiteral("A sum of 7 comes from (1, 6), (2, 5), (3, 4), (4, 3), (5, 2), (6, 1): 6 ways."));
    EXPECT_EQ(seven.working[2], QStringLiteral("P = 6/36 = 1/6"));
    for (const char* extreme : {"is 3?", "is 11?"}) {
        const ProbQuestion q = questionWith<ProbQuestion>(0, {extreme});
        EXPECT_TRUE(q.working[1].endsWith(QStringLiteral(": 2 ways."))) << q.working[1].toStdString();
        EXPECT_EQ(q.exact, Frac(1, 18));
    }
    EXPECT_FALSE(seven.bag.has_value());
}

TEST(ProbQuestions, BagKindsCarryTheirTree) {
    const ProbQuestion one = questionWith<ProbQuestion>(1, {"holds 3 red and 5 blue"});
    EXPECT_EQ(one.working[0], QStringLiteral("P(red) = 3/8 on each pick, since the first ball goes back."));
    EXPECT_EQ(one.exact, Frac(9, 64));
    ASSERT_TRUE(one.bag.has_value());
    EXPECT_TRUE(one.bag->replaced);
    EXPECT_EQ(one.treeEvent(), 0);

    const ProbQuestion two = questionWith<ProbQuestion>(2, {"holds 3 red and 5 blue"});
    EXPECT_EQ(two.working[0], QStringLiteral("Red then blue: 3/8 × 5/7 = 15/56"));
    EXPECT_EQ(two.working[1], QStringLiteral("Blue then red: 5/8 × 3/7 = 15/56"));
    EXPECT_EQ(two.exact, Frac(15, 28));
    ASSERT_TRUE(two.bag.has_value());
    EXPECT_FALSE(two.bag->replaced);
    EXPECT_EQ(two.treeEvent(), 2);

    const ProbQuestion three = questionWith<ProbQuestion>(3, {"contains 2 red and 2 blue"});
    EXPECT_EQ(three.working[0], QStringLiteral("At least one red is everything except \"both blue\"."));
    EXPECT_EQ(three.working[1], QStringLiteral("P(both blue) = 1/2 × 1/3 = 1/6"));
    EXPECT_EQ(three.working[2], QStringLiteral("P(at least one red) = 1 − 1/6 = 5/6"));
    EXPECT_EQ(three.exact, Frac(5, 6));
    EXPECT_EQ(three.treeEvent(), 3);
}

TEST(ProbQuestions, OnlyOnePassesNumbersAndCoinWithDie) {
    const ProbQuestion pass = questionWith<ProbQuestion>(4, {"are 1/2 and 1/3,"});
    EXPECT_TRUE(pass.working[0].endsWith(QStringLiteral(": 1/2 × (1 − 1/3) = 1/3"))) << pass.working[0].toStdString();
    EXPECT_TRUE(pass.working[1].endsWith(QStringLiteral(": (1 − 1/2) × 1/3 = 1/6")));
    EXPECT_EQ(pass.exact, Frac(1, 2));

    const ProbQuestion primes = questionWith<ProbQuestion>(5, {"1 to 20.", "a prime number"});
    EXPECT_EQ(primes.working[0], QStringLiteral("The ones that are: 2, 3, 5, 7, 11, 13, 17, 19: 8 of them."));
    EXPECT_EQ(primes.working[1], QStringLiteral("P = 8/20 = 2/5"));
    const ProbQuestion evens = questionWith<ProbQuestion>(5, {"1 to 20.", "even number greater than 10"});
    EXPECT_EQ(evens.working[0], QStringLiteral("The ones that are: 12, 14, 16, 18, 20: 5 of them."));
    EXPECT_EQ(evens.exact, Frac(1, 4));
    const ProbQuestion squares = questionWith<ProbQuestion>(5, {"1 to 50.", "a perfect square"});
    EXPECT_EQ(squares.exact, Frac(7, 50));

    const ProbQuestion head = questionWith<ProbQuestion>(6, {"a head and a"});
    EXPECT_EQ(head.exact, Frac(1, 12));
    const ProbQuestion tail = questionWith<ProbQuestion>(6, {"a tail and an even number"});
    EXPECT_EQ(tail.working[1], QStringLiteral("P(tail) × P(even) = 1/2 × 3/6 = 1/4"));
    EXPECT_EQ(tail.exact, Frac(1, 4));
}

TEST(ProbQuestions, NumbersAreDrawnInTheirOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SeededRandom made(seed), replay(seed);
        const ProbQuestion dice = ProbQuestion::make(0, made);
        EXPECT_TRUE(dice.text.endsWith(QStringLiteral("is %1?").arg(replay.nextInt(9) + 3))) << dice.text.toStdString();

        const ProbQuestion pens = ProbQuestion::make(3, made);
        const int r = int(replay.nextInt(5)) + 2, b = int(replay.nextInt(5)) + 2;
        ASSERT_TRUE(pens.bag.has_value());
        EXPECT_EQ(pens.bag->counts, (std::array<int, 2>{r, b}));

        // A coin decides the variant, then the die is drawn either way.
        const ProbQuestion coin = ProbQuestion::make(6, made);
        const bool head = replay.nextBool();
        const int d = int(replay.nextInt(6)) + 1;
        EXPECT_EQ(coin.exact, head ? Frac(1, 12) : Frac(1, 4));
        if (head) EXPECT_TRUE(coin.text.endsWith(QStringLiteral("a head and a %1?").arg(d))) << coin.text.toStdString();
        EXPECT_EQ(made.nextInt(1000), replay.nextInt(1000));
    }
}

TEST(ProbQuestions, NeverThePreviousKindAndEveryKindComes) {
    SeededRandom rng(42);
    std::optional<int> previous;
    std::array<int, ProbQuestion::kKinds> seen{};
    for (int k = 0; k < 2000; ++k) {
        const ProbQuestion q = ProbQuestion::random(rng, previous);
        ASSERT_NE(std::optional<int>(q.kind), previous);
        ASSERT_TRUE(q.kind >= 0 && q.kind < ProbQuestion::kKinds);
        ++seen[std::size_t(q.kind)];
        // The answer is the exact fraction it shows.
        ASSERT_TRUE(q.check(q.answerText())) << q.text.toStdString();
        previous = q.kind;
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST(ProbQuestions, CheckReadsFractionsDecimalsAndPercentages) {
    SeededRandom rng(0);
    ProbQuestion q = ProbQuestion::make(1, rng);
    q.exact = Frac(3, 8);
    for (const char* right : {"3/8", "6/16", " 3 / 8 ", "0.375", "37.5%", ".375"}) EXPECT_TRUE(q.check(right)) << right;
    for (const char* wrong : {"0.37", "3/0", "", "three eighths"}) EXPECT_FALSE(q.check(wrong)) << wrong;
    q.exact = Frac(9, 64);
    for (const char* right : {"9/64", "0.1406", "14.06%"}) EXPECT_TRUE(q.check(right)) << right;
    EXPECT_FALSE(q.check("0.14"));
}

} // namespace
} // namespace qb::probability
