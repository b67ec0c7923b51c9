#include "quillbrook_desktop/screens/tools/gas/gas_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace qb::gas {
namespace {

const QString kMinus = QString(QChar(0x2212));

GasQuestion questionWith(int kind, const QStringList& parts) { return test::questionWith<GasQuestion>(kind, parts); }

TEST(GasNumbers, G3) {
    const std::vector<std::pair<double, QString>> cases{
        {300, QStringLiteral("300")}, {0.3333, QStringLiteral("0.333")}, {216.67, QStringLiteral("217")},
        {-73, kMinus + QStringLiteral("73")}, {112.5, QStringLiteral("113")},
        {1579.98, QStringLiteral("1580")}, {1234.5, QStringLiteral("1234.5")}, {-1000.04, kMinus + QStringLiteral("1000")},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(g3Trimmed(x), text) << x;
}

TEST(Gas, TheLawsGiveTheirPressuresAndVolumes) {
    struct Case {
        GasLaw law;
        double volume, temperature;
        double p, v;
    };
    const std::vector<Case> cases{
        {GasLaw::boyle, 1, 300, 100, 1},       {GasLaw::boyle, 0.5, 300, 200, 0.5},  {GasLaw::boyle, 2, 300, 50, 2},
        {GasLaw::boyle, 0.4, 300, 250, 0.4},   {GasLaw::general, 0.4, 600, 500, 0.4}, {GasLaw::general, 2, 150, 25, 2},
        {GasLaw::charles, 1.7, 600, 100, 2},   {GasLaw::charles, 1, 150, 100, 0.5},   {GasLaw::charles, 0.4, 450, 100, 1.5},
        {GasLaw::pressure, 1, 450, 150, 1},    {GasLaw::pressure, 1, 600, 200, 1},
    };
    for (const Case& c : cases) {
        const Gas g = gasOf(c.law, c.volume, c.temperature);
        EXPECT_NEAR(g.pressure, c.p, 1e-9) << lawKey(c.law).toStdString() << " " << c.volume << " " << c.temperature;
        EXPECT_NEAR(g.volume, c.v, 1e-9) << lawKey(c.law).toStdString();
        EXPECT_EQ(g.temperature, c.temperature);
    }
}

TEST(Gas, LawLinesKeepTheirPlaces) {
    EXPECT_EQ(lawLine(GasLaw::boyle, gasOf(GasLaw::boyle, 1, 300)),
              QStringLiteral("P \u00D7 V = 100 \u00D7 1 = 100, the same at every volume."));
    EXPECT_EQ(constantText(GasLaw::boyle, gasOf(GasLaw::boyle, 0.5, 300)), QStringLiteral("P \u00D7 V = 100"));
    EXPECT_EQ(lawLine(GasLaw::charles, gasOf(GasLaw::charles, 1, 450)),
              QStringLiteral("V \u00F7 T = 1.5 \u00F7 450 = 0.00333, the same at every temperature."));
    EXPECT_EQ(constantText(GasLaw::pressure, gasOf(GasLaw::pressure, 1, 600)), QStringLiteral("P \u00F7 T = 0.3333"));
    EXPECT_EQ(lawLine(GasLaw::general, gasOf(GasLaw::general, 0.4, 600)),
              QStringLiteral("PV \u00F7 T = 500 \u00D7 0.4 \u00F7 600 = 0.3333, the same however you change them."));
    EXPECT_EQ(lawOfKey(QStringLiteral("charles")), GasLaw::charles);
    EXPECT_FALSE(lawOfKey(QStringLiteral("avogadro")));
}

TEST(GasLayout, PistonNeedleAndRoom) {
    const QSizeF size(1000, 700);
    const GasLayout twoDm = gasLayout(size, gasOf(GasLaw::charles, 1, 600));
    EXPECT_NEAR(twoDm.xp, 20 + (twoDm.xc - 20) * 2 / 2.2, 1e-9);
    // 200 kPa: the needle straight up (1.5 π), 500 kPa stops at the dial's end.
    EXPECT_NEAR(gasLayout(size, gasOf(GasLaw::boyle, 0.5, 300)).needle, 1.5 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(gasLayout(size, gasOf(GasLaw::general, 0.4, 600)).needle, 2.25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(gasLayout(size, gasOf(GasLaw::general, 2, 150)).warmth, 0, 1e-12);
    // The smallest volume keeps the piston at 0.12 of the cylinder.
    EXPECT_NEAR(gasLayout(size, Gas::from(0.1, 300)).xp, 20 + (460 - 20) * 0.12, 1e-9);
    for (const QSizeF tiny : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60)}) {
        const GasLayout l = gasLayout(tiny, Gas{});
        EXPECT_FALSE(l.drawn) << tiny.width();
        EXPECT_FALSE(l.graph);
    }
}

TEST(GasGraph, EachLawDrawsItsLine) {
    const GasGraph boyle = gasGraph(GasLaw::boyle, gasOf(GasLaw::boyle, 1, 300));
    ASSERT_EQ(boyle.line.size(), 96u);
    EXPECT_NEAR(boyle.line.back().x(), 2.2, 1e-9);
    EXPECT_NEAR(boyle.line.front().y(), 300 / 0.9, 1e-9);
    EXPECT_EQ(boyle.marker, QPointF(1, 100));
    const GasGraph charles = gasGraph(GasLaw::charles, gasOf(GasLaw::charles, 1, 300));
    EXPECT_EQ(charles.line.back(), QPointF(650, 650.0 / 300));
    EXPECT_EQ(charles.caption, QStringLiteral("V against T is a straight line through 0 K"));
    EXPECT_EQ(gasGraph(GasLaw::general, Gas{}).caption, QStringLiteral("P against T: a straight line through 0 K"));
}

TEST(Particles, TheSameEveryOpeningAndTheyBounce) {
    const auto a = startingParticles(), b = startingParticles();
    ASSERT_EQ(a.size(), 40u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].p, b[i].p);
        EXPECT_NEAR(std::hypot(a[i].u.x(), a[i].u.y()), 1, 1e-12);
        EXPECT_TRUE(a[i].p.x() >= 0 && a[i].p.x() < 1 && a[i].p.y() >= 0 && a[i].p.y() < 1);
    }
    EXPECT_EQ(tileParticles().size(), 14u);
    EXPECT_EQ(tileParticles(), tileParticles());

    std::vector<Particle> moved = a;
    stepParticles(moved, 0.016, 300);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const QPointF d = moved[i].p - a[i].p;
        // Away from the edges, a step is 0.016 × 0.35 along the direction.
        if (moved[i].u == a[i].u) EXPECT_NEAR(std::hypot(d.x(), d.y()), 0.016 * 0.35, 1e-12) << i;
    }
    EXPECT_NEAR(particleSpeed(600), 0.35 * std::sqrt(2.0), 1e-12);

    std::vector<Particle> edge{{QPointF(0.999, 0.5), QPointF(1, 0)}, {QPointF(0.5, 0.001), QPointF(0, -1)}};
    stepParticles(edge, 0.1, 300);
    EXPECT_EQ(edge[0].p, QPointF(1, 0.5));
    EXPECT_EQ(edge[0].u, QPointF(-1, 0)) << "turned back";
    EXPECT_EQ(edge[1].p, QPointF(0.5, 0));
    EXPECT_EQ(edge[1].u, QPointF(0, 1));
    stepParticles(edge, 0.1, 300);
    EXPECT_LT(edge[0].p.x(), 1) << "and heads back in";
}

TEST(GasQuestion, KindsWorkTheirExamples) {
    const GasQuestion boyle = questionWith(0, {QStringLiteral("6 dm\u00B3 at 100 kPa"), QStringLiteral("volume is 8 dm")});
    EXPECT_DOUBLE_EQ(*boyle.answer, 75);
    EXPECT_EQ(boyle.answerText(), QStringLiteral("75 kPa"));
    EXPECT_EQ(boyle.working[0], QStringLiteral("Boyle's law: P_{1}V_{1} = P_{2}V_{2} at constant temperature."));

    const GasQuestion charles = questionWith(1, {QStringLiteral("300 cm\u00B3 at 27 \u00B0C"), QStringLiteral("at ") + kMinus + QStringLiteral("73 \u00B0C")});
    EXPECT_DOUBLE_EQ(*charles.answer, 200);
    EXPECT_TRUE(charles.working[0].endsWith(QStringLiteral("T_{2} = ") + kMinus + QStringLiteral("73 + 273 = 200 K.")));

    const GasQuestion can = questionWith(2, {QStringLiteral("at 27 \u00B0C has a pressure of 100 kPa"), QStringLiteral("reach 150 kPa")});
    EXPECT_DOUBLE_EQ(*can.answer, 177);
    EXPECT_EQ(can.working.back(), QStringLiteral("In \u00B0C: 450 \u2212 273 = 177 \u00B0C"));

    const GasQuestion general = questionWith(3, {QStringLiteral("300 cm\u00B3 at 27 \u00B0C and 100 kPa"), QStringLiteral("127 \u00B0C and 60 kPa")});
    EXPECT_NEAR(*general.answer, 666.6667, 1e-3);
    EXPECT_TRUE(general.working.back().endsWith(QStringLiteral("= 667 cm\u00B3")));

    const GasQuestion zero = questionWith(4, {QStringLiteral("Express ") + kMinus + QStringLiteral("273 \u00B0C")});
    EXPECT_EQ(*zero.answer, 0);
    EXPECT_EQ(zero.unit, QStringLiteral("K"));
    EXPECT_EQ(zero.working.size(), 2u);
    const GasQuestion kelvin = questionWith(4, {QStringLiteral("Express 0 K")});
    EXPECT_EQ(*kelvin.answer, -273);
    EXPECT_EQ(kelvin.answerText(), kMinus + QStringLiteral("273 \u00B0C"));
    EXPECT_EQ(kelvin.working.size(), 1u);
}

TEST(GasQuestion, ChecksTypedAnswers) {
    GasQuestion q = questionWith(0, {QStringLiteral("6 dm\u00B3 at 100 kPa")});
    struct Case {
        double answer;
        const char* typed;
        bool right;
    };
    const std::vector<Case> cases{
        {1500, "1,500", true},      {-273, "\xE2\x88\x92" "273", true}, {2500, "2.5e3", false}, {2.5, "2.5e3", true},
        {0, "0.05", true},          {0, "0.06", false},                  {250, "252.5", true},   {250, "253", false},
        {250, "no idea", false},
    };
    for (const Case& c : cases) {
        q.answer = c.answer;
        EXPECT_EQ(q.check(QString::fromUtf8(c.typed)), c.right) << c.answer << " " << c.typed;
    }
}

TEST(GasQuestion, NeverRepeatsTheKindBefore) {
    SeededRandom rng(5);
    std::set<int> seen;
    int previous = GasQuestion::random(rng).kind;
    for (int i = 0; i < 300; ++i) {
        const GasQuestion q = GasQuestion::random(rng, previous);
        EXPECT_NE(q.kind, previous);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 5u);
}

} // namespace
} // namespace qb::gas
