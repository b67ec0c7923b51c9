#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace qb {
namespace {

// Known answers from an independent transcription of the documented
// algorithm; a change here changes every drawing made from a stored seed.
TEST(SeededRandom, KnownAnswersForSeed42) {
    SeededRandom r(42);
    EXPECT_EQ(r.nextU64(), 0x15780B2E0C2EC716ULL);
    EXPECT_EQ(r.nextU64(), 0x6104D9866D113A7EULL);
    EXPECT_EQ(r.nextU64(), 0xAE17533239E499A1ULL);
    EXPECT_EQ(r.nextU64(), 0xECB8AD4703B360A1ULL);
    EXPECT_EQ(r.nextU64(), 0xFDE6DC7FE2EC5E64ULL);

    SeededRandom dice(42);
    QList<std::uint32_t> rolls;
    for (int i = 0; i < 10; ++i) rolls.append(dice.nextInt(6));
    EXPECT_EQ(rolls, (QList<std::uint32_t>{0, 2, 4, 5, 5, 4, 4, 5, 4, 3}));

    SeededRandom reals(42);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.08386297105988216);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.3789802506626686);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.6800434110281394);

    SeededRandom coins(42);
    QList<bool> flips;
    for (int i = 0; i < 8; ++i) flips.append(coins.nextBool());
    EXPECT_EQ(flips, (QList<bool>{false, false, true, true, true, true, true, true}));

    SeededRandom deck(42);
    QList<int> cards{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    deck.shuffle(cards);
    EXPECT_EQ(cards, (QList<int>{9, 1, 4, 2, 8, 7, 6, 5, 3, 0}));
}

TEST(SeededRandom, SameSeedSameSequence) {
    auto draw = [](std::uint64_t seed) {
        SeededRandom r(seed);
        QList<double> out;
        for (int i = 0; i < 200; ++i) {
            out.append(double(r.nextInt(1000)));
            out.append(r.nextDouble());
            out.append(r.nextBool() ? 1 : 0);
        }
        QList<int> items{1, 2, 3, 4, 5, 6, 7, 8};
        r.shuffle(items);
        for (int v : items) out.append(v);
        return out;
    };
    EXPECT_EQ(draw(2026), draw(2026));
    EXPECT_NE(draw(2026), draw(2027));
}

TEST(SeededRandom, RangesAndBounds) {
    SeededRandom r(1);
    for (int i = 0; i < 10000; ++i) {
        const double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_LT(r.nextInt(7), 7u);
        ASSERT_EQ(r.nextInt(1), 0u);
    }
    // The largest bound exercises the rejection step's arithmetic.
    std::uint32_t top = 0;
    for (int i = 0; i < 1000; ++i) top = std::max(top, r.nextInt(0xFFFFFFFFu));
    EXPECT_GT(top, 0xF0000000u);
    EXPECT_THROW(r.nextInt(0), std::invalid_argument);

    QList<int> items;
    for (int i = 0; i < 50; ++i) items.append(i);
    QList<int> shuffled = items;
    r.shuffle(shuffled);
    EXPECT_NE(shuffled, items);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
}

} // namespace
} // namespace qb
