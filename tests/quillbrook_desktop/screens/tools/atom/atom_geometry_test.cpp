#include "quillbrook_desktop/screens/tools/atom/atom_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qb::atom {
namespace {

bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

TEST(BohrLayout, HydrogenOneHasItsProtonAtTheCentreAndOneRing) {
    const BohrLayout l = bohrLayout({1, 0, 1}, 800, 600, 0);
    ASSERT_TRUE(l.drawn);
    EXPECT_EQ(l.centre, QPointF(315, 300));
    ASSERT_EQ(l.nucleons.size(), 1u);
    EXPECT_TRUE(l.nucleons[0].proton);
    EXPECT_EQ(l.nucleons[0].at, l.centre);
    ASSERT_EQ(l.rings.size(), 1u);
    // The first electron stands at the top while the ticker reads 0.
    ASSERT_EQ(l.rings[0].electrons.size(), 1u);
    EXPECT_NEAR(l.rings[0].electrons[0].x(), 315, 1e-9);
    EXPECT_NEAR(l.rings[0].electrons[0].y(), 300 - l.rings[0].radius, 1e-9);
}

TEST(BohrLayout, WithoutElectronsTheRingStepCountsOneShell) {
    const BohrLayout l = bohrLayout({6, 6, 0}, 800, 600, 0);
    ASSERT_TRUE(l.drawn);
    EXPECT_TRUE(l.rings.empty());
    EXPECT_DOUBLE_EQ(l.reach, std::min(0.46 * 630, 0.45 * 600));
    EXPECT_DOUBLE_EQ(l.step, l.reach / 2.2);
}

TEST(BohrLayout, FiftyNucleonsFourRingsAndSmallParticles) {
    const BohrLayout l = bohrLayout({20, 30, 20}, 1400, 900, 0);
    ASSERT_EQ(l.nucleons.size(), 50u);
    int protons = 0;
    for (const Nucleon& n : l.nucleons) protons += n.proton;
    EXPECT_EQ(protons, 20);
    ASSERT_EQ(l.rings.size(), 4u);
    EXPECT_EQ(l.rings[1].electrons.size(), 8u);
    EXPECT_EQ(l.rings[3].electrons.size(), 2u);
    EXPECT_LE(l.particle, 10);
    EXPECT_GE(l.particle, 0);
    for (std::size_t k = 0; k < l.rings.size(); ++k) EXPECT_DOUBLE_EQ(l.rings[k].radius, (k + 1.6) * l.step);
}

TEST(BohrLayout, InnerShellsTurnFaster) {
    const BohrLayout l = bohrLayout({11, 12, 11}, 800, 600, 1.0);
    // After one second the inner shell has turned 0.6 rad, the second 0.3.
    const auto angleOf = [&](const Ring& r) {
        const QPointF d = r.electrons[0] - l.centre;
        return std::atan2(d.y(), d.x()) + std::numbers::pi / 2;
    };
    EXPECT_NEAR(angleOf(l.rings[0]), 0.6, 1e-9);
    EXPECT_NEAR(angleOf(l.rings[1]), 0.3, 1e-9);
    EXPECT_NEAR(angleOf(l.rings[2]), 0.2, 1e-9);
}

TEST(BohrLayout, NoRoomDrawsNothingAndEveryPointIsFinite) {
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {100, 60}, {170, 900}, {171, 1}, {180, 900}, {NAN, 400}, {INFINITY, 300}};
    for (const QSizeF& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const BohrLayout l = bohrLayout({20, 30, 20}, size.width(), size.height(), NAN);
        if (size.width() <= 170 || !std::isfinite(size.width())) EXPECT_FALSE(l.drawn);
        for (const Nucleon& n : l.nucleons) EXPECT_TRUE(finite(n.at));
        for (const Ring& r : l.rings)
            for (const QPointF& e : r.electrons) EXPECT_TRUE(finite(e));
        EXPECT_TRUE(std::isfinite(l.particle) && std::isfinite(l.step));
    }
}

TEST(IsotopeLayout, ChlorineBalancesAtThirtyFiveAndAHalf) {
    const IsotopeLayout l = isotopeLayout({{35, 75}, {37, 25}}, 680, 500);
    ASSERT_TRUE(l.drawn);
    EXPECT_EQ(l.lo, 34);
    EXPECT_EQ(l.hi, 38);
    EXPECT_EQ(l.ticks.size(), 5u);
    EXPECT_DOUBLE_EQ(l.ticks.front(), 40);
    EXPECT_DOUBLE_EQ(l.ticks.back(), 640);
    EXPECT_DOUBLE_EQ(*l.balance, 35.5);
    const double x35 = l.bars[0].x, x37 = l.bars[1].x;
    // Weighted three to one towards 35: a quarter of the way to 37.
    EXPECT_DOUBLE_EQ(*l.balanceX, x35 + 0.25 * (x37 - x35));
    EXPECT_DOUBLE_EQ(l.baseline, 424);
    EXPECT_DOUBLE_EQ(l.bars[0].rect.height(), (424 - 60) * 0.75);
    EXPECT_DOUBLE_EQ(l.bars[0].rect.bottom(), 424);
    EXPECT_DOUBLE_EQ(l.bars[0].rect.width(), 52);
}

TEST(IsotopeLayout, AShareOfNothingHasNoHeightAndMagnesiumHasThreeBars) {
    const IsotopeLayout none = isotopeLayout({{35, 0}, {37, 100}}, 680, 500);
    EXPECT_DOUBLE_EQ(none.bars[0].rect.height(), 0);
    EXPECT_DOUBLE_EQ(none.bars[0].rect.top(), none.baseline);

    const IsotopeLayout mg = isotopeLayout(isotopeRow("Magnesium")->isotopes, 680, 500);
    EXPECT_EQ(mg.lo, 23);
    EXPECT_EQ(mg.hi, 27);
    ASSERT_EQ(mg.bars.size(), 3u);
    EXPECT_NEAR(*mg.balance, 24.32, 1e-12);

    const IsotopeLayout nothing = isotopeLayout({{35, 0}, {37, 0}}, 680, 500);
    EXPECT_FALSE(nothing.balanceX) << "no balance point without abundances";
}

TEST(IsotopeLayout, NoRoomDrawsNothing) {
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {100, 60}, {80, 900}, {180, 136}, {NAN, 500}};
    for (const QSizeF& size : sizes) {
        const IsotopeLayout l = isotopeLayout({{35, 75}, {37, 25}}, size.width(), size.height());
        EXPECT_FALSE(l.drawn) << size.width() << " x " << size.height();
        EXPECT_TRUE(l.bars.empty());
    }
    const IsotopeLayout tall = isotopeLayout({{35, 75}, {37, 25}}, 180, 900);
    EXPECT_TRUE(tall.drawn);
    for (const IsotopeBar& bar : tall.bars) EXPECT_TRUE(bar.rect.isValid() || bar.rect.height() == 0);
}

} // namespace
} // namespace qb::atom
