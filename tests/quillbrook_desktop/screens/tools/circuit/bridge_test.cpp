#include "quillbrook_desktop/screens/tools/circuit/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// A bridge whose unknown is `x`: drawn from seeds until it comes.
BridgeState bridgeWith(double x, SeededRandom& rng) {
    BridgeState state(rng);
    while (state.x() != x) state.anotherResistor(rng);
    return state;
}

TEST(MetreBridge, BalancesWithinAFifteenthOfACentimetre) {
    SeededRandom rng(3);
    BridgeState b = bridgeWith(5.6, rng);
    b.box = 5;
    EXPECT_NEAR(b.balance(), 47.1698, 1e-4);
    b.toBalance();
    EXPECT_EQ(b.jockey, 47.2);
    EXPECT_EQ(b.balanceAtText(), "47.2 cm");
    struct Row {
        double jockey;
        bool balanced;
        const char* line;
        const char* galvanometer;
    };
    const Row rows[] = {
        {47.2, true, "Balanced: the galvanometer reads zero.", "reads zero: balanced"},
        {47.3, true, "Balanced: the galvanometer reads zero.", "reads zero: balanced"},
        {47.0, false, "Not balanced: the needle is off zero. Move the jockey towards the X end.",
         "off zero: move the jockey towards the X end"},
        {47.4, false, "Not balanced: the needle is off zero. Move the jockey towards the R end.",
         "off zero: move the jockey towards the R end"},
    };
    for (const Row& row : rows) {
        b.jockey = row.jockey;
        EXPECT_EQ(b.balanced(), row.balanced) << row.jockey;
        EXPECT_EQ(b.balanceLine(), QString::fromUtf8(row.line)) << row.jockey;
        EXPECT_EQ(b.galvanometerText(), QString::fromUtf8(row.galvanometer)) << row.jockey;
    }
}

TEST(MetreBridge, BalancePointsAtTheEndsOfTheRangeAreFarFromTheMiddle) {
    EXPECT_NEAR(bridge::balancePoint(1, 12), 7.6923, 1e-4);
    EXPECT_NEAR(bridge::balancePoint(15, 2.2), 87.2093, 1e-4);
    SeededRandom rng(1);
    BridgeState b = bridgeWith(12, rng);
    b.box = 1;
    EXPECT_TRUE(b.farFromMiddle());
    b.box = 12;
    EXPECT_FALSE(b.farFromMiddle());
    // Every box against every unknown stays within those two.
    for (double x : bridge::kUnknowns)
        for (int box = 1; box <= 15; ++box) {
            const double at = bridge::balancePoint(box, x);
            EXPECT_GE(at, 7.69);
            EXPECT_LE(at, 87.21);
        }
}

TEST(MetreBridge, RecordsOncePerBoxAndOnlyAtBalance) {
    SeededRandom rng(5);
    BridgeState b = bridgeWith(5.6, rng);
    EXPECT_EQ(b.readingsText(), "none yet");
    b.jockey = 40;
    b.record();
    EXPECT_TRUE(b.readings().empty());
    b.toBalance();
    b.record();
    b.record();
    ASSERT_EQ(b.readings().size(), 1u);
    EXPECT_TRUE(b.recorded());
    EXPECT_EQ(b.readingsText(), "R 5 Ω, l 47.2 cm, X 5.59 Ω; mean X 5.59 Ω");
    EXPECT_EQ(b.meanLine(), "Mean X = 5.59 Ω. Take three or more readings with different R.");
    b.box = 8;
    EXPECT_FALSE(b.recorded());
    b.toBalance();
    b.record();
    b.box = 10;
    b.toBalance();
    b.record();
    ASSERT_EQ(b.readings().size(), 3u);
    EXPECT_TRUE(b.meanLine().endsWith(" Ω")) << b.meanLine().toStdString();
    b.revealed = true;
    EXPECT_EQ(b.xText(), "5.6 Ω");
    EXPECT_TRUE(b.revealLine().startsWith("X is 5.6 Ω. Your mean is ")) << b.revealLine().toStdString();
    EXPECT_TRUE(b.revealLine().endsWith(" % off."));
}

TEST(MetreBridge, AnotherResistorIsAlwaysDifferentAndStartsAgain) {
    SeededRandom rng(11);
    BridgeState b(rng);
    b.box = 7;
    b.toBalance();
    const double jockey = b.jockey;
    b.record();
    b.revealed = true;
    for (int i = 0; i < 50; ++i) {
        const double before = b.x();
        b.anotherResistor(rng);
        EXPECT_NE(b.x(), before);
        EXPECT_TRUE(std::find(std::begin(bridge::kUnknowns), std::end(bridge::kUnknowns), b.x()) !=
                    std::end(bridge::kUnknowns));
    }
    EXPECT_TRUE(b.readings().empty());
    EXPECT_FALSE(b.revealed);
    EXPECT_EQ(b.xText(), "hidden until they reveal it");
    EXPECT_EQ(b.box, 7);
    EXPECT_EQ(b.jockey, jockey);
}

TEST(MetreBridge, JockeyStepsLandOnTenthsAndTheNeedleStops) {
    EXPECT_EQ(bridge::stepJockey(47.2, -0.1), 47.1);
    EXPECT_EQ(bridge::stepJockey(47.2, 0.1), 47.3);
    double l = 0;
    for (int i = 0; i < 473; ++i) l = bridge::stepJockey(l, 0.1);
    EXPECT_EQ(l, 47.3);
    SeededRandom rng(2);
    BridgeState b(rng);
    b.setJockey(47.26);
    EXPECT_EQ(b.jockey, 47.3);
    b.setJockey(140);
    EXPECT_EQ(b.jockey, 100);

    EXPECT_EQ(bridge::needleAngle(0), 0);
    EXPECT_GT(bridge::needleAngle(-2), 0);  // short of balance: leans right
    EXPECT_LT(bridge::needleAngle(2), 0);
    EXPECT_NEAR(bridge::needleAngle(10.625), -0.85, 1e-12);
    EXPECT_EQ(bridge::needleAngle(12), -0.85);
    EXPECT_EQ(bridge::needleAngle(-40), 0.85);
    EXPECT_EQ(bridge::needleAngle(std::nan("")), 0);
}

} // namespace
} // namespace qb
