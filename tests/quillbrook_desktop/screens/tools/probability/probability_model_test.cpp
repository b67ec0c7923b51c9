#include "quillbrook_desktop/screens/tools/probability/probability_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

namespace qb::probability {
namespace {

std::string s(const QString& text) { return text.toStdString(); }

TEST(ProbabilityExperiments, ChancesMatchOutcomesAndAddUpToOne) {
    for (Experiment e : kExperiments) {
        const QList<Frac> list = chances(e);
        ASSERT_EQ(list.size(), outcomes(e).size()) << s(experimentKey(e));
        Frac sum(0);
        for (const Frac& c : list) sum = sum + c;
        EXPECT_EQ(sum, Frac(1)) << s(experimentKey(e));
        EXPECT_EQ(experimentFromKey(experimentKey(e)), e);
    }
    const QList<Frac> dice = chances(Experiment::TwoDice);
    EXPECT_EQ(dice.size(), 11);
    EXPECT_EQ(dice.front(), Frac(1, 36));
    EXPECT_EQ(dice[5], Frac(1, 6)); // sum 7
    EXPECT_EQ(dice.back(), Frac(1, 36));
    EXPECT_EQ(chances(Experiment::Bag), (QList<Frac>{Frac(3, 10), Frac(1, 2), Frac(1, 5)}));
    EXPECT_FALSE(experimentFromKey("dice").has_value());
}

TEST(ProbabilityExperiments, ManySeededTrialsSettleOnTheChances) {
    for (Experiment e : kExperiments) {
        SeededRandom rng(seedOf(experimentKey(e)));
        TrialRun run(e);
        run.start(100000);
        while (run.step(rng)) {}
        ASSERT_EQ(run.trials(), 100000);
        const QList<Frac> list = chances(e);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const double p = double(list[i].numerator()) / double(list[i].denominator());
            EXPECT_NEAR(double(run.counts()[i]) / 100000.0, p, 0.01) << s(experimentKey(e)) << " outcome " << i;
        }
    }
}

TEST(ProbabilityBag, ChancesAndPathTexts) {
    const Bag without{{3, 5}, false};
    EXPECT_EQ(without.first(0), Frac(3, 8));
    EXPECT_EQ(without.second(0, 0), Frac(2, 7));
    EXPECT_EQ(without.second(0, 1), Frac(5, 7));
    EXPECT_EQ(without.second(1, 1), Frac(4, 7));
    EXPECT_EQ(without.both(0, 0), Frac(3, 28));
    EXPECT_EQ(without.pathText(0, 0), QStringLiteral("3/8 × 2/7 = 3/28"));
    const Bag with{{3, 5}, true};
    EXPECT_EQ(with.pathText(0, 0), QStringLiteral("3/8 × 3/8 = 9/64"));
    // One red ball cannot come twice.
    const Bag oneRed{{1, 4}, false};
    EXPECT_EQ(oneRed.second(0, 0).toString(), QStringLiteral("0"));
    EXPECT_EQ(oneRed.both(0, 0), Frac(0));
}

TEST(ProbabilityEvents, ChancesBothWays) {
    struct Case {
        Bag bag;
        std::array<Frac, 4> want;
    };
    const Case cases[] = {
        {{{3, 5}, false}, {Frac(3, 28), Frac(13, 28), Frac(15, 28), Frac(9, 14)}},
        {{{3, 5}, true}, {Frac(9, 64), Frac(17, 32), Frac(15, 32), Frac(39, 64)}},
        {{{1, 1}, false}, {Frac(0), Frac(0), Frac(1), Frac(1)}},
    };
    for (const Case& c : cases)
        for (int e = 0; e < kEvents; ++e)
            EXPECT_EQ(eventChance(e, c.bag), c.want[std::size_t(e)])
                << c.bag.counts[0] << "/" << c.bag.counts[1] << (c.bag.replaced ? " with" : " without") << " event "
                << e;
    EXPECT_EQ(eventChance(0, {{1, 1}, false}).toString(), QStringLiteral("0"));
    EXPECT_EQ(eventChance(3, {{1, 1}, false}).toString(), QStringLiteral("1"));
}

TEST(ProbabilityEvents, MarkedPathsAndFirstBranches) {
    // Event 0 marks only red-red and the red first branch; the others mark both branches.
    EXPECT_TRUE(pathInEvent(0, 0, 0));
    EXPECT_FALSE(pathInEvent(0, 0, 1) || pathInEvent(0, 1, 0) || pathInEvent(0, 1, 1));
    EXPECT_TRUE(firstBranchInEvent(0, 0));
    EXPECT_FALSE(firstBranchInEvent(0, 1));
    for (int e = 1; e < kEvents; ++e) EXPECT_TRUE(firstBranchInEvent(e, 0) && firstBranchInEvent(e, 1)) << e;
    // At least one red: every path but blue then blue.
    EXPECT_TRUE(pathInEvent(3, 0, 0) && pathInEvent(3, 0, 1) && pathInEvent(3, 1, 0));
    EXPECT_FALSE(pathInEvent(3, 1, 1));
    for (int e = 0; e < kEvents; ++e) EXPECT_EQ(eventFromKey(eventKey(e)), e);
}

TEST(ProbabilityTexts, FrequenciesAndProbabilities) {
    EXPECT_EQ(relativeFrequencyText(0, 0), QStringLiteral("—"));
    EXPECT_EQ(relativeFrequencyText(1, 1), QStringLiteral("1.000"));
    EXPECT_EQ(relativeFrequencyText(0, 1), QStringLiteral("0.000"));
    EXPECT_EQ(relativeFrequencyText(1, 2), QStringLiteral("0.500"));
    EXPECT_EQ(relativeFrequencyText(1, 6), QStringLiteral("0.167"));
    EXPECT_EQ(probabilityText(Frac(1, 2)), QStringLiteral("1/2 = 0.500"));
    EXPECT_EQ(probabilityText(Frac(5, 36)), QStringLiteral("5/36 = 0.139"));
    EXPECT_EQ(probabilityText(Frac(1, 36)), QStringLiteral("1/36 = 0.028"));
    EXPECT_EQ(probabilityText(Frac(1, 6)), QStringLiteral("1/6 = 0.167"));
}

// Ticks until the run stops (the tick that finds nothing pending not counted).
int ticksToEnd(TrialRun& run, SeededRandom& rng) {
    int ticks = 0;
    while (run.step(rng)) ++ticks;
    return ticks;
}

TEST(ProbabilityRun, BatchesSpreadARunOverAboutFortyTicks) {
    for (const auto& [n, batch, ticks] : {std::tuple{10, 1, 10}, std::tuple{100, 3, 34}, std::tuple{1000, 25, 40}}) {
        SeededRandom rng(7);
        TrialRun run(Experiment::Die);
        run.start(n);
        EXPECT_EQ(run.batch(), batch) << n;
        EXPECT_EQ(ticksToEnd(run, rng), ticks) << n;
        EXPECT_EQ(run.trials(), n);
        EXPECT_EQ(run.pending(), 0);
    }
}

TEST(ProbabilityRun, ASecondPressAddsToWhatIsPending) {
    SeededRandom rng(1);
    TrialRun run(Experiment::Coin);
    run.start(1000);
    for (int k = 0; k < 20; ++k) ASSERT_TRUE(run.step(rng));
    ASSERT_EQ(run.pending(), 500);
    run.start(1000);
    EXPECT_EQ(run.pending(), 1500);
    EXPECT_EQ(run.batch(), 38);
    ASSERT_TRUE(run.step(rng));
    EXPECT_EQ(run.trials(), 538);
    // The counts never show half a batch: every tick adds one whole batch.
    EXPECT_EQ(run.pending(), 1462);
}

TEST(ProbabilityRun, ChoosingStopsARunAndClearingCountsOn) {
    SeededRandom rng(3);
    TrialRun run(Experiment::Coin);
    run.start(100);
    run.step(rng);
    run.clear();
    EXPECT_EQ(run.trials(), 0);
    EXPECT_EQ(run.pending(), 97);
    EXPECT_EQ(ticksToEnd(run, rng), 33);
    EXPECT_EQ(run.trials(), 97);

    run.start(100);
    run.step(rng);
    run.choose(Experiment::TwoDice);
    EXPECT_EQ(run.counts(), QList<std::int64_t>(11, 0));
    EXPECT_EQ(run.pending(), 0);
    EXPECT_FALSE(run.step(rng));
    EXPECT_EQ(run.trials(), 0);
}

} // namespace
} // namespace qb::probability
