#include "quillbrook_desktop/screens/tools/density/density_geometry.h"
#include "quillbrook_desktop/screens/tools/density/density_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::density {
namespace {

const Substance& solid(const char* k) { return solids()[std::size_t(*solidIndex(QString::fromUtf8(k)))]; }
const Substance& liquid(const char* k) { return liquids()[std::size_t(*liquidIndex(QString::fromUtf8(k)))]; }

TEST(DensityNumbers, GroupsThousandsAndDropsTrailingZeros) {
    struct Case { double x; int places; const char* text; };
    for (const Case& c : {Case{5, 2, "5"}, Case{3792, 2, "3,792"}, Case{0.65, 3, "0.65"}, Case{0.0002, 6, "0.0002"},
                          Case{108800, 0, "108,800"}, Case{2.5, 2, "2.5"}, Case{666.666666, 2, "666.67"},
                          Case{-1234.5, 1, "\u22121,234.5"}, Case{101000, 0, "101,000"}})
        EXPECT_EQ(n(c.x, c.places), QString::fromUtf8(c.text)) << c.x;
}

TEST(DensityTables, KeysAndDensitiesAreDistinct) {
    EXPECT_EQ(solidOptions().front(), (std::pair{QStringLiteral("cork"), QStringLiteral("Cork")}));
    EXPECT_EQ(liquidOptions()[2], (std::pair{QStringLiteral("sea_water"), QStringLiteral("Sea water")}));
    EXPECT_FALSE(solidIndex(QStringLiteral("sea_water")));
    EXPECT_FALSE(liquidIndex(QStringLiteral("Sea water"))) << "keys only; the lab maps labels to keys";
    std::set<double> densities;
    for (const Substance& s : solids()) densities.insert(s.density);
    for (const Substance& l : liquids()) densities.insert(l.density);
    EXPECT_EQ(densities.size(), 14u);
}

TEST(Immersed, WeighsSinkingAndFloatingBodies) {
    const Immersed aluminium{solid("aluminium"), liquid("water"), 200e-6};
    EXPECT_NEAR(aluminium.weight(), 5.4, 1e-9);
    EXPECT_NEAR(aluminium.upthrust(), 2, 1e-9);
    EXPECT_NEAR(aluminium.apparentWeight(), 3.4, 1e-9);
    EXPECT_EQ(n(aluminium.overflowGrams()), "200");

    const Immersed inMercury{solid("aluminium"), liquid("mercury"), 200e-6};
    EXPECT_FALSE(inMercury.sinks());
    EXPECT_EQ(inMercury.apparentWeight(), 0);
    EXPECT_NEAR(inMercury.upthrust(), inMercury.weight(), 1e-12) << "afloat, the upthrust is the whole weight";

    const Immersed cork{solid("cork"), liquid("water"), 500e-6};
    EXPECT_EQ(n(cork.overflowGrams()), "120");
    EXPECT_EQ(n(cork.upthrust()), "1.2");

    struct Float { const char* s; const char* l; const char* percent; };
    for (const Float& f : {Float{"wood", "kerosene", "81"}, Float{"glass", "mercury", "18"}, Float{"cork", "mercury", "2"},
                           Float{"wood", "water", "65"}, Float{"ice", "water", "92"}}) {
        const Immersed body{solid(f.s), liquid(f.l), 1e-6};
        EXPECT_EQ(n(body.submerged() * 100, 0), QString::fromUtf8(f.percent)) << f.s << " in " << f.l;
    }
}

TEST(DensityDrawings, TankScalesTheBlockAndRestsASinkerAboveTheFloor) {
    const Immersed gold{solid("gold"), liquid("water"), 1000e-6};
    const TankLayout t = tankLayout(700, 500, gold, 10, 10);
    ASSERT_TRUE(t.drawn);
    EXPECT_DOUBLE_EQ(t.tank.width(), 532);
    EXPECT_DOUBLE_EQ(t.tank.height(), 370);
    EXPECT_DOUBLE_EQ(t.block.width(), 203.5);
    EXPECT_NEAR(t.tank.bottom() - t.block.bottom(), 2, 1e-9);
    EXPECT_FALSE(t.floats);

    const Immersed wood{solid("wood"), liquid("water"), 60e-6};
    const TankLayout w = tankLayout(700, 500, wood, 5, 3);
    EXPECT_TRUE(w.floats);
    EXPECT_NEAR((w.block.bottom() - w.surface) / w.block.height(), 0.65, 1e-9);
}

TEST(DensityDrawings, GaugePinsPastFourteenKilopascals) {
    const DepthLayout water = depthLayout(700, 500, liquid("water"), 0.4);
    ASSERT_TRUE(water.gaugeDrawn);
    EXPECT_DOUBLE_EQ(water.needleFraction, 4.0 / 14);
    EXPECT_FALSE(water.offScale);
    EXPECT_LT(water.arrowLength, 1);

    const DepthLayout mercury = depthLayout(700, 500, liquid("mercury"), 0.2);
    EXPECT_EQ(mercury.needleFraction, 1);
    EXPECT_EQ(mercury.arrowLength, 1);
    EXPECT_TRUE(mercury.offScale);
    ASSERT_EQ(mercury.arrows.size(), 8u);
    EXPECT_NEAR(mercury.arrows[0].shaft.length(), 48 - 14, 1e-9) << "full length: radius 48 in to 14";
    // The needle at 14 kPa points at 45°, lower right.
    EXPECT_GT(mercury.needle.dx(), 0);
    EXPECT_GT(mercury.needle.dy(), 0);
    EXPECT_NEAR(mercury.needle.dx(), mercury.needle.dy(), 1e-9);
    ASSERT_EQ(mercury.ticks.size(), 8u);
    EXPECT_EQ(mercury.ticks.back().kPa, 14);
}

TEST(DensityDrawings, BalanceScaleAndCatchBeaker) {
    struct Scale { const char* s; double cm3; double full; };
    for (const Scale& c : {Scale{"aluminium", 200, 10}, Scale{"gold", 500, 100}, Scale{"cork", 50, 10},
                           Scale{"glass", 400, 10}})
        EXPECT_EQ(fullScale(Immersed{solid(c.s), liquid("water"), c.cm3 * 1e-6}.weight()), c.full) << c.s;

    const BalanceLayout third = balanceLayout(700, 500, Immersed{solid("aluminium"), liquid("water"), 200e-6});
    EXPECT_NEAR(third.fill, 1.0 / 3, 1e-12);
    EXPECT_NEAR(third.pointerY, 28 + third.scaleLength * 3.4 / 10, 1e-9);
    const BalanceLayout full = balanceLayout(700, 500, Immersed{solid("lead"), liquid("mercury"), 500e-6});
    EXPECT_EQ(full.fill, 1) << "5,650 g overflowed";
    EXPECT_EQ(full.pointerY, 28) << "afloat, at the zero mark";
}

TEST(DensityDrawings, NoRoomDrawsNothingAndNothingIsNaN) {
    const Immersed body{solid("iron"), liquid("mercury"), 60e-6};
    for (const auto& [w, h] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {60.0, 40.0}, {1280.0, 800.0}}) {
        const TankLayout t = tankLayout(w, h, body, 5, 3);
        const DepthLayout d = depthLayout(w, h, body.liquid, 1);
        const BalanceLayout b = balanceLayout(w, h, body);
        EXPECT_EQ(t.drawn, w > 0);
        EXPECT_EQ(d.gaugeDrawn, 0.16 * w > 10);
        EXPECT_TRUE(std::isfinite(t.block.top()) && std::isfinite(d.needle.x2()) && std::isfinite(b.pointerY)
                    && std::isfinite(b.fill))
            << w;
        if (h <= 40) EXPECT_TRUE(b.ticks.empty()) << "no room for the balance's scale";
    }
}

// Questions -------------------------------------------------------------

DensityQuestion questionWhere(int kind, const std::function<bool(const DensityQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        DensityQuestion q = DensityQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no seed gives the wanted question of kind " << kind;
    return {};
}

TEST(DensityQuestion, NeverRepeatsTheKindItIsToldToAvoid) {
    SeededRandom rng(11);
    std::set<int> seen;
    int previous = 3;
    for (int i = 0; i < 500; ++i) {
        const DensityQuestion q = DensityQuestion::random(rng, previous);
        EXPECT_NE(q.kind, previous);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 9u);
}

TEST(DensityQuestion, KindsSixAndEightWorkAsTheTableSays) {
    const DensityQuestion glass = questionWhere(6, [](const DensityQuestion& q) {
        return q.text.contains(QStringLiteral("weighs 2.5 N in air and 1.5 N in water"));
    });
    EXPECT_TRUE(glass.text.startsWith(QStringLiteral("A metal weighs"))) << "glass is asked about as a metal";
    EXPECT_EQ(glass.answerText(), "2.5") << "no unit";
    EXPECT_TRUE(glass.working[0].contains(QStringLiteral("= 1 N")));

    const DensityQuestion volume = questionWhere(8, [](const DensityQuestion& q) { return *q.answer == 50; });
    EXPECT_TRUE(volume.working[0].endsWith(QStringLiteral("0.5 \u00F7 (1000 \u00D7 10) = 0.00005 m\u00B3")))
        << volume.working[0].toStdString();
    EXPECT_EQ(volume.answerText(), "50 cm\u00B3");
}

TEST(DensityQuestion, JudgesWithinHalfAPercentOrFiveThousandths) {
    const DensityQuestion pressure = questionWhere(3, [](const DensityQuestion& q) {
        return q.text.contains(QStringLiteral("weight 200 N")) && q.text.contains(QStringLiteral("area 0.3 m"));
    });
    EXPECT_EQ(pressure.answerText(), "666.67 Pa");
    const DensityQuestion relative = questionWhere(2, [](const DensityQuestion& q) { return *q.answer == 0.8; });
    const DensityQuestion depth = questionWhere(4, [](const DensityQuestion& q) { return *q.answer == 100000; });

    struct Case { const DensityQuestion* q; const char* typed; bool right; };
    for (const Case& c : {Case{&pressure, "666", true}, Case{&pressure, "667", true}, Case{&pressure, "660", false},
                          Case{&relative, "0.796", true}, Case{&relative, "0.804", true}, Case{&relative, "0.81", false},
                          Case{&relative, "about .8 or so", true}, Case{&depth, "1,00,000", true},
                          Case{&depth, "100000 Pa", true}, Case{&relative, "no digits", false}, Case{&relative, "", false},
                          Case{&relative, "\u22120.8", false}, Case{&relative, "0.805", true}})
        EXPECT_EQ(c.q->check(QString::fromUtf8(c.typed)), c.right) << c.typed;
}

} // namespace
} // namespace qb::density
