#include "quillbrook_desktop/screens/tools/heat/heat_model.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace qb::heat {
namespace {

const QString kMinus = QString(QChar(0x2212));

HeatQuestion questionWith(int kind, const QStringList& parts) { return test::questionWith<HeatQuestion>(kind, parts); }

TEST(HeatNumbers, SigAndJoules) {
    const std::vector<std::pair<double, QString>> sigs{
        {0.25, QStringLiteral("0.25")}, {2.5, QStringLiteral("2.5")},     {1234.5, QStringLiteral("1234.5")},
        {-20, kMinus + QStringLiteral("20")}, {0.3333, QStringLiteral("0.333")}, {0.0004, QStringLiteral("0.0004")},
        // Past three figures one decimal place, its trailing zero and a
        // point left at the end removed.
        {774.5, QStringLiteral("775")}, {1000.04, QStringLiteral("1000")}, {1579.98, QStringLiteral("1580")},
        {1580.25, QStringLiteral("1580.3")},
    };
    for (const auto& [x, text] : sigs) EXPECT_EQ(sig(x), text) << x;
    const std::vector<std::pair<double, QString>> energies{
        {168000, QStringLiteral("168,000")}, {2000, QStringLiteral("2,000")}, {999.4, QStringLiteral("999")},
        {999.6, QStringLiteral("1,000")},    {12.34, QStringLiteral("12.3")}, {-1234, kMinus + QStringLiteral("1,234")},
        {1549000, QStringLiteral("1,549,000")},
    };
    for (const auto& [x, text] : energies) EXPECT_EQ(joules(x), text) << x;
}

TEST(HeatingCurve, TheDefaultCurveHasFiveStages) {
    const auto stages = heatingCurve(0.5, -20, 120);
    ASSERT_EQ(stages.size(), 5u);
    const std::vector<double> energies{21000, 168000, 210000, 1130000, 20000};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(stages[i].energy, energies[i]) << i;
    EXPECT_DOUBLE_EQ(totalEnergy(stages), 1549000);
    EXPECT_EQ(stages[0].working, QStringLiteral("mc\u0394\u03B8 = 0.5 \u00D7 2100 \u00D7 20"));
    EXPECT_EQ(stages[1].working, QStringLiteral("mL = 0.5 \u00D7 336,000"));
    EXPECT_EQ(stages[4].label, QStringLiteral("The steam warms to 120 \u00B0C"));
    EXPECT_EQ(stages[4].working, QStringLiteral("mc\u0394\u03B8 = 0.5 \u00D7 2000 \u00D7 20"));
}

TEST(HeatingCurve, EndsOfTheRange) {
    // From 0 °C: the curve starts flat, nothing melted and six cubes.
    const auto fromZero = heatingCurve(0.5, 0, 120);
    ASSERT_EQ(fromZero.size(), 4u);
    EXPECT_EQ(fromZero.front().label, QStringLiteral("The ice melts at 0 \u00B0C"));
    const HeatState start = stateAfter(fromZero, 0);
    EXPECT_EQ(start.temperature, 0);
    EXPECT_EQ(start.note, QStringLiteral("0% melted"));
    EXPECT_EQ(curveLayout(QSizeF(900, 600), fromZero, 0).cubes, 6);
    // To 100 °C: no steam stage, and all the heat leaves it at 100 °C.
    const auto toHundred = heatingCurve(0.5, -20, 100);
    ASSERT_EQ(toHundred.size(), 4u);
    EXPECT_EQ(toHundred.back().label, QStringLiteral("The water boils at 100 \u00B0C"));
    EXPECT_EQ(stateAfter(toHundred, totalEnergy(toHundred)).temperature, 100);
}

TEST(HeatingCurve, WhereTheHeatingStands) {
    const auto stages = heatingCurve(0.5, -20, 120);
    struct Case {
        double q;
        double temperature;
        QString note;
    };
    const std::vector<Case> cases{
        {0, -20, {}},
        {10500, -10, {}},
        {21000, 0, {}},  // the ice stage's exact end belongs to it
        {21000 + 168000, 0, QStringLiteral("100% melted")}, // the ice stages' heat
        {0.08 * 1549000, 0, QStringLiteral("61% melted")},
        {21000 + 168000 + 105000, 50, {}},
        {399000 + 565000, 100, QStringLiteral("50% boiled away")},
        {1549000, 120, {}},
        {2e6, 120, {}},
    };
    for (const Case& c : cases) {
        const HeatState s = stateAfter(stages, c.q);
        EXPECT_NEAR(s.temperature, c.temperature, 1e-9) << c.q;
        EXPECT_EQ(s.note, c.note) << c.q;
    }
}

TEST(CurveLayout, TheBeakerFollowsTheHeat) {
    const auto stages = heatingCurve(0.5, -20, 120);
    const QSizeF size(1000, 700);
    const CurveLayout none = curveLayout(size, stages, 0);
    ASSERT_TRUE(none.drawn);
    EXPECT_EQ(none.cubes, 6);
    EXPECT_FALSE(none.flame);
    EXPECT_TRUE(none.bubbles.empty());
    EXPECT_EQ(none.marker(), QPointF(54, none.y(-20)));
    EXPECT_DOUBLE_EQ(none.y(150), 24);
    EXPECT_DOUBLE_EQ(none.y(-30), 700 - 40);

    // 8 %: 61% melted leaves ceil(6 × 0.39) = 3 cubes, the flame burning.
    const CurveLayout melting = curveLayout(size, stages, 0.08);
    EXPECT_EQ(melting.cubes, 3);
    EXPECT_EQ(melting.cubeRects.size(), 3u);
    EXPECT_TRUE(melting.flame);
    EXPECT_FALSE(melting.steam);

    // Half way through boiling: nine bubbles, the same on every frame.
    const double boilingHalf = (399000 + 565000) / 1549000.0;
    const CurveLayout boiling = curveLayout(size, stages, boilingHalf);
    ASSERT_EQ(boiling.bubbles.size(), 9u);
    EXPECT_EQ(boiling.cubes, 0);
    EXPECT_TRUE(boiling.steam);
    const CurveLayout again = curveLayout(size, stages, boilingHalf);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(again.bubbles[i].centre, boiling.bubbles[i].centre);

    // All of it: no water, no bubbles, no flame, steam rising.
    const CurveLayout done = curveLayout(size, stages, 1);
    EXPECT_DOUBLE_EQ(done.water, 0);
    EXPECT_TRUE(done.bubbles.empty());
    EXPECT_FALSE(done.flame);
    EXPECT_TRUE(done.steam);
    EXPECT_EQ(done.marker(), QPointF(done.xR, done.y(120)));
}

TEST(CurveLayout, NoRoomNoDrawing) {
    const auto stages = heatingCurve(0.5, -20, 120);
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60), QSizeF(2000, 50)})
        EXPECT_FALSE(curveLayout(size, stages, 0.5).drawn) << size.width() << "x" << size.height();
    EXPECT_FALSE(curveLayout(QSizeF(800, 600), {}, 0.5).drawn);
    // A narrow beaker keeps no cubes under a pixel wide.
    const CurveLayout narrow = curveLayout(QSizeF(150, 400), stages, 0);
    ASSERT_TRUE(narrow.drawn);
    EXPECT_TRUE(narrow.cubeRects.empty());
}

Mixture copperInWater(double cup = 0) { return {*metalNamed(QStringLiteral("copper")), 0.2, 100, 0.3, 20, cup}; }

TEST(Mixtures, SettleByHeatLostEqualsHeatGained) {
    const Mixture plain = copperInWater();
    EXPECT_EQ(sig(plain.finalTemp()), QStringLiteral("24.8"));
    EXPECT_EQ(joules(plain.heatLost()), QStringLiteral("6,018"));
    EXPECT_EQ(joules(plain.heatGained()), QStringLiteral("6,018"));
    EXPECT_EQ(plain.working(),
              (QStringList{QStringLiteral("Heat lost by the copper = heat gained by the water."),
                           QStringLiteral("0.2 \u00D7 400 \u00D7 (100 \u2212 \u03B8) = 0.3 \u00D7 4200 \u00D7 (\u03B8 \u2212 20)"),
                           QStringLiteral("80(100 \u2212 \u03B8) = 1,260(\u03B8 \u2212 20)"),
                           QStringLiteral("\u03B8 = (80 \u00D7 100 + 1,260 \u00D7 20) \u00F7 (80 + 1,260) = 24.8 \u00B0C")}));

    const Mixture cup = copperInWater(0.1);
    EXPECT_EQ(sig(cup.finalTemp()), QStringLiteral("24.6"));
    EXPECT_EQ(cup.working()[0], QStringLiteral("Heat lost by the copper = heat gained by the water and the calorimeter."));
    EXPECT_TRUE(cup.working()[1].endsWith(QStringLiteral(" + 0.1 \u00D7 400 \u00D7 (\u03B8 \u2212 20)")));

    Mixture aluminium = copperInWater(0.1);
    aluminium.metal = *metalNamed(QStringLiteral("aluminium"));
    EXPECT_EQ(sig(aluminium.finalTemp()), QStringLiteral("29.7"));
    aluminium.cup = 0;
    EXPECT_EQ(sig(aluminium.finalTemp()), QStringLiteral("30"));

    const Mixture even{*metalNamed(QStringLiteral("iron")), 0.2, 40, 0.3, 40, 0};
    EXPECT_DOUBLE_EQ(even.finalTemp(), 40);
    EXPECT_EQ(joules(even.heatLost()), QStringLiteral("0"));
    const MixLayout l = mixLayout(QSizeF(900, 700), even);
    EXPECT_EQ(l.lostLength, 0);
    EXPECT_EQ(l.gainedLength, 0);
}

TEST(Mixtures, MetalsAndTheirLabels) {
    ASSERT_EQ(metals().size(), 5u);
    EXPECT_EQ(metals()[0].label(), QStringLiteral("Copper (c = 400 J/kg K)"));
    EXPECT_EQ(metalNamed(QStringLiteral("aluminium"))->label(), QStringLiteral("Aluminium (c = 900 J/kg K)"));
    EXPECT_FALSE(metalNamed(QStringLiteral("gold")));
}

TEST(MixLayout, BarsOnlyWithRoomBelow) {
    const Mixture mix = copperInWater();
    const MixLayout tall = mixLayout(QSizeF(900, 700), mix);
    ASSERT_TRUE(tall.drawn);
    EXPECT_TRUE(tall.bars);
    EXPECT_NEAR(tall.lostLength, 900 - 80, 1e-9);
    EXPECT_NEAR(tall.gainedLength, tall.lostLength, 1e-6) << "heat lost equals heat gained";
    // H = 300: yb = 42 + 135 = 177, and 300 is not above 177 + 150.
    EXPECT_FALSE(mixLayout(QSizeF(900, 300), mix).bars);
    // The column reaches the top of the tube at 100 °C.
    Mixture hot = mix;
    hot.waterTemp = 100;
    hot.metalTemp = 100;
    const MixLayout full = mixLayout(QSizeF(900, 700), hot);
    EXPECT_NEAR(full.columnTop, full.beaker.top() - 40, 1e-9);
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60)}) EXPECT_FALSE(mixLayout(size, mix).drawn);
}

TEST(HeatQuestion, KindsWorkTheirExamples) {
    const HeatQuestion water = questionWith(0, {QStringLiteral(" 2 kg of water from 20 \u00B0C to 100 \u00B0C")});
    EXPECT_DOUBLE_EQ(*water.answer, 672000);
    EXPECT_EQ(water.working.back(), QStringLiteral("= 672,000 J"));

    const HeatQuestion lead = questionWith(1, {QStringLiteral("A 0.2 kg block"), QStringLiteral("absorbs 260 J"), QStringLiteral("by 10 K")});
    EXPECT_DOUBLE_EQ(*lead.answer, 130);
    EXPECT_TRUE(lead.working.back().endsWith(QStringLiteral("(it could be lead)")));
    EXPECT_EQ(lead.unit, QStringLiteral("J/kg K"));

    const HeatQuestion ice = questionWith(3, {QStringLiteral("0.1 kg of ice at ") + kMinus + QStringLiteral("10 \u00B0C into water at 30")});
    EXPECT_DOUBLE_EQ(*ice.answer, 48300);
    EXPECT_TRUE(ice.working[0].endsWith(QStringLiteral("= 2,100 J")));
    EXPECT_TRUE(ice.working[1].endsWith(QStringLiteral("= 33,600 J")));
    EXPECT_TRUE(ice.working[2].endsWith(QStringLiteral("= 12,600 J")));
    EXPECT_EQ(ice.working[3], QStringLiteral("Total: 2,100 + 33,600 + 12,600 = 48,300 J"));

    const HeatQuestion kettle = questionWith(4, {QStringLiteral("rated 2,000 W heats 1.5 kg of water from 20 \u00B0C")});
    EXPECT_DOUBLE_EQ(*kettle.answer, 252);
    EXPECT_EQ(kettle.working.back(), QStringLiteral("t = 504,000 \u00F7 2,000 = 252 s"));

    const HeatQuestion mix = questionWith(5, {QStringLiteral("A 0.2 kg copper block at 100 \u00B0C"), QStringLiteral("0.3 kg of water at 20 ")});
    EXPECT_NEAR(*mix.answer, 24.776, 1e-3);
    EXPECT_EQ(mix.answerText(), QStringLiteral("24.8 \u00B0C"));
    EXPECT_EQ(mix.working, copperInWater().working());

    const HeatQuestion boil = questionWith(2, {QStringLiteral("0.05 kg of water at 100")});
    EXPECT_DOUBLE_EQ(*boil.answer, 113000);
    EXPECT_EQ(boil.answerText(), QStringLiteral("113,000 J"));
}

TEST(HeatQuestion, ChecksWithinOnePerCentOrAFloor) {
    const HeatQuestion water = questionWith(0, {QStringLiteral(" 2 kg of water from 20 \u00B0C to 100 \u00B0C")});
    EXPECT_TRUE(water.check(QStringLiteral("672,000 J")));
    EXPECT_TRUE(water.check(QStringLiteral("670000")));
    EXPECT_FALSE(water.check(QStringLiteral("660000")));
    EXPECT_FALSE(water.check(QStringLiteral("I don't know")));
    HeatQuestion small = water;
    small.answer = 0.2;
    EXPECT_TRUE(small.check(QStringLiteral("0.25")));
    EXPECT_FALSE(small.check(QStringLiteral("0.26")));
    small.answer = -20;
    EXPECT_TRUE(small.check(kMinus + QStringLiteral("20")));
}

TEST(HeatQuestion, NeverRepeatsTheKindBefore) {
    SeededRandom rng(11);
    std::set<int> seen;
    int previous = HeatQuestion::random(rng).kind;
    for (int i = 0; i < 300; ++i) {
        const HeatQuestion q = HeatQuestion::random(rng, previous);
        EXPECT_NE(q.kind, previous);
        EXPECT_TRUE(q.answer && std::isfinite(*q.answer));
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::heat
