#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qb::electrostatics {
namespace {

const QSizeF kCanvas(800, 600);

TEST(StaticsNumbers, PlainPowerAndResultTexts) {
    struct Case { double x; const char* text; };
    for (const Case c : {Case{-3, "\u22123"}, {0.25, "0.25"}, {-0.001, "0"}, {-0.0, "0"}, {2, "2"}, {0.1, "0.1"}})
        EXPECT_EQ(n(c.x), QString::fromUtf8(c.text)) << c.x;
    EXPECT_EQ(n(0.0005, 4), "0.0005");
    EXPECT_EQ(ten(-7), "10\u207B\u2077");
    EXPECT_EQ(ten(12), "10\u00B9\u00B2");
    for (const Case c : {Case{5.4, "5.40"}, {0.036, "0.0360"}, {2250, "2250"}, {123456, "123456"}, {1000, "1000"},
                         {1e6, "1000000"}, {0.001, "0.00100"}, {0.0001, "1.00 \u00D7 10\u207B\u2074"},
                         {1.2e-7, "1.20 \u00D7 10\u207B\u2077"}, {8.85e-11, "8.85 \u00D7 10\u207B\u00B9\u00B9"},
                         {0, "0"}, {-5.4, "-5.40"}, {10368, "10368"}, {1e7, "1.00 \u00D7 10\u2077"}})
        EXPECT_EQ(sig(c.x), QString::fromUtf8(c.text)) << c.x;
    EXPECT_EQ(chargeText(2), "+2 \u03BCC");
    EXPECT_EQ(chargeText(-3), "\u22123 \u03BCC");
    EXPECT_EQ(chargeText(-0.0), "0 \u03BCC");
}

TEST(StaticsCoulomb, SignsAndTheEndsOfTheRanges) {
    EXPECT_NEAR(coulomb(2, -3, 0.1), -5.4, 1e-12);
    EXPECT_EQ(sig(std::fabs(coulomb(2, -3, 0.1))), "5.40");
    EXPECT_GT(coulomb(2, 3, 0.1), 0);
    EXPECT_GT(coulomb(-2, -3, 0.1), 0);
    EXPECT_EQ(sig(std::fabs(coulomb(2, -3, 0.2))), "1.35");
    EXPECT_EQ(sig(coulomb(10, 10, 0.02)), "2250");
    EXPECT_EQ(sig(coulomb(1, 1, 0.5)), "0.0360");
    EXPECT_EQ(coulomb(-0.0, 3, 0.1), 0);
}

int linesOf(const FieldPicture& p, int from) {
    int count = 0;
    for (const FieldLine& line : p.lines) count += line.from == from;
    return count;
}

double distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

TEST(StaticsField, WhoSendsLinesAndHowMany) {
    struct Case { double q1, q2; int from1, from2; };
    for (const Case c : {Case{2, -3, 8, 0}, {2, 3, 8, 12}, {-2, -3, 8, 12}, {0, -3, 0, 12}, {-1, 0, 4, 0},
                         {0, 0, 0, 0}, {-0.0, 6, 0, 24}, {10, 10, 24, 24}}) {
        const FieldPicture p = traceField(c.q1, c.q2, 10, kCanvas);
        EXPECT_EQ(linesOf(p, 0), c.from1) << c.q1 << ", " << c.q2;
        EXPECT_EQ(linesOf(p, 1), c.from2) << c.q1 << ", " << c.q2;
    }
    EXPECT_EQ(linesFrom(1), 4);
    EXPECT_EQ(linesFrom(-2), 8);
    EXPECT_EQ(linesFrom(6), 24);
    EXPECT_EQ(linesFrom(-0.0), 0);
}

TEST(StaticsField, LinesTakeBoundedStepsAndStopWhereTheyShould) {
    for (const auto& [q1, q2] : {std::pair{2.0, -3.0}, {10.0, 10.0}, {-4.0, -4.0}, {5.0, 0.0}}) {
        const FieldPicture p = traceField(q1, q2, 10, kCanvas);
        for (const FieldLine& line : p.lines) {
            ASSERT_LE(line.points.size(), 901u);
            // The drawn line keeps both ends and drops only points on its runs.
            ASSERT_GE(line.drawn.size(), 2u);
            EXPECT_EQ(line.drawn.front(), line.points.front());
            EXPECT_EQ(line.drawn.back(), line.points.back());
            EXPECT_LE(line.drawn.size(), line.points.size());
            const QPointF own = p.centres[std::size_t(line.from)];
            EXPECT_NEAR(distance(line.points.front(), own), 16, 1e-9);
            for (std::size_t i = 1; i < line.points.size(); ++i)
                EXPECT_NEAR(distance(line.points[i], line.points[i - 1]), 3, 1e-9);
            // Only the last point may lie outside or close to the other charge.
            const QPointF other = p.centres[std::size_t(1 - line.from)];
            for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
                const QPointF& pt = line.points[i];
                EXPECT_TRUE(pt.x() >= 0 && pt.x() < 800 && pt.y() >= 0 && pt.y() < 600);
                EXPECT_GE(distance(pt, other), 12);
            }
        }
    }
    // Unlike charges: every line from the positive one ends at the negative
    // one or leaves the canvas.
    const FieldPicture unlike = traceField(2, -3, 10, kCanvas);
    int ending = 0;
    for (const FieldLine& line : unlike.lines) ending += distance(line.points.back(), unlike.centres[1]) < 12;
    EXPECT_GE(ending, 6);
}

TEST(StaticsField, SimplifyingKeepsTheCornersAndDropsPointsOnStraightRuns) {
    const std::vector<QPointF> bent{{0, 0}, {3, 0}, {6, 0.1}, {9, 0}, {9, 3}, {9, 6}};
    EXPECT_EQ(simplified(bent, 0.25), (std::vector<QPointF>{{0, 0}, {9, 0}, {9, 6}}));
    EXPECT_EQ(simplified(bent, 0.05), (std::vector<QPointF>{{0, 0}, {6, 0.1}, {9, 0}, {9, 6}}))
        << "a point off its run by more than the tolerance stays";
    EXPECT_EQ(simplified({{1, 1}}, 0.25).size(), 1u);
}

TEST(StaticsField, AZeroChargeStopsTheLinesThatPassNearIt) {
    // At 2 cm on a small canvas the charges are 29 px apart.
    const FieldPicture p = traceField(10, 0, 2, QSizeF(120, 120));
    int stopped = 0;
    for (const FieldLine& line : p.lines) stopped += distance(line.points.back(), p.centres[1]) < 12;
    EXPECT_GE(stopped, 2);
}

TEST(StaticsField, ArrowsPointAlongTheFieldSoTowardsNegativeCharges) {
    const FieldPicture negative = traceField(-2, -3, 10, kCanvas);
    const FieldPicture positive = traceField(2, 3, 10, kCanvas);
    int arrows = 0;
    for (const auto* p : {&negative, &positive})
        for (const FieldLine& line : p->lines) {
            if (!line.arrowAt) continue;
            ++arrows;
            EXPECT_NEAR(distance(line.points[41], *line.arrowAt), 0, 1e-12);
            const QPointF away = *line.arrowAt - p->centres[std::size_t(line.from)];
            const double along = QPointF::dotProduct(line.arrowDirection, away);
            if (p == &negative) EXPECT_LT(along, 0) << "heads point in";
            else EXPECT_GT(along, 0) << "heads point out";
        }
    EXPECT_GT(arrows, 20);
}

TEST(StaticsField, ACanvasWithoutRoomHasNoLinesAndTheCacheTracesOnce) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(-5, 40), QSizeF(1, 1), QSizeF(60, 40)}) {
        const FieldPicture p = traceField(10, -10, 50, size);
        for (const FieldLine& line : p.lines)
            for (const QPointF& pt : line.points) EXPECT_TRUE(std::isfinite(pt.x()) && std::isfinite(pt.y()));
        if (size.width() <= 0) EXPECT_TRUE(p.lines.empty());
    }
    FieldCache cache;
    const std::size_t lines = cache.get(10, 10, 2, QSizeF(1280, 800)).lines.size();
    EXPECT_EQ(lines, 48u);
    cache.get(10, 10, 2, QSizeF(1280, 800));
    EXPECT_EQ(cache.traces(), 1);
    cache.get(10, 10, 3, QSizeF(1280, 800));
    cache.get(10, 10, 3, QSizeF(1280, 700));
    EXPECT_EQ(cache.traces(), 3);
    cache.get(0, 10, 3, QSizeF(1280, 700));
    cache.get(-0.0, 10, 3, QSizeF(1280, 700));
    EXPECT_EQ(cache.traces(), 4) << "a negative zero is the same charge";
}

TEST(StaticsElectroscope, SpreadTable) {
    struct Case { int charge, rod; double spread; const char* text; };
    for (const Case c : {Case{-2, -1, 1, "wide apart"}, {-2, 0, 0.5, "wide apart"}, {-2, 1, 0, "closed"},
                         {0, -1, 0.5, "wide apart"}, {0, 0, 0, "closed"}, {0, 1, 0.5, "wide apart"},
                         {2, -1, 0, "closed"}, {2, 0, 0.5, "wide apart"}, {2, 1, 1, "wide apart"}}) {
        const Electroscope e{c.charge, c.rod, false};
        EXPECT_DOUBLE_EQ(e.spread(), c.spread) << c.charge << ", " << c.rod;
        EXPECT_EQ(e.leavesText(), c.text) << c.charge << ", " << c.rod;
        const Electroscope earthed{c.charge, c.rod, true};
        EXPECT_EQ(earthed.leaves(), 0);
        EXPECT_EQ(earthed.leavesText(), "closed");
    }
    EXPECT_EQ((Electroscope{0, 0, false}.withCharge(0).leavesText()), "closed");
    const double small = Electroscope{}.spread();
    EXPECT_EQ(small, 0);
}

TEST(StaticsElectroscope, ChargingByInductionAndTheRulesOfTheControls) {
    Electroscope e;
    EXPECT_EQ(e.stateText(), "uncharged");
    EXPECT_EQ(e.explain(), "No charge: the leaves hang together.");
    e = e.withRod(-1);
    EXPECT_DOUBLE_EQ(e.leaves(), -1.2);
    EXPECT_EQ(e.leavesText(), "wide apart");
    EXPECT_TRUE(e.explain().startsWith("The negative rod attracts"));
    e = e.withEarthed(true);
    EXPECT_EQ(e.leavesText(), "closed");
    EXPECT_EQ(e.charge, 0) << "earthing with a rod near leaves the charge until the finger comes off";
    e = e.withEarthed(false);
    EXPECT_EQ(e.charge, 2);
    EXPECT_EQ(e.leaves(), 0);
    EXPECT_TRUE(e.explain().endsWith("so they close. A collapse can also be caused by an uncharged object, so it is "
                                     "not a sure test."));
    e = e.withRod(0);
    EXPECT_EQ(e.leavesText(), "wide apart");
    EXPECT_EQ(e.stateText(), "positively charged");

    // A positive rod leaves it negative.
    const Electroscope neg = Electroscope{}.withRod(1).withEarthed(true).withEarthed(false).withRod(0);
    EXPECT_EQ(neg.stateText(), "negatively charged");

    // The rod taken away while earthed: nothing is left.
    const Electroscope cleared = Electroscope{}.withRod(-1).withEarthed(true).withRod(0);
    EXPECT_EQ(cleared.charge, 0);
    EXPECT_EQ(cleared.withEarthed(false).stateText(), "uncharged");

    // Earthing a charged one without a rod clears it; a charge chip takes
    // the finger off.
    const Electroscope earthed = Electroscope{2, 0, false}.withEarthed(true);
    EXPECT_EQ(earthed.charge, 0);
    EXPECT_EQ(earthed.withEarthed(false).stateText(), "uncharged");
    const Electroscope charged = earthed.withCharge(-2);
    EXPECT_FALSE(charged.earthed);
    EXPECT_EQ(charged.stateText(), "negatively charged");

    EXPECT_TRUE((Electroscope{2, 1, false}.explain().startsWith("The rod has the same sign")));
    EXPECT_TRUE((Electroscope{2, 0, false}.explain().startsWith("The positive charge spreads")));
    EXPECT_TRUE((Electroscope{2, 1, true}.explain().startsWith("Earthed with the rod near")));
    EXPECT_TRUE((Electroscope{0, 0, true}.explain().startsWith("Earthed: any charge")));
}

TEST(StaticsBank, TotalsChargesEnergiesAndShares) {
    struct Case { Joined joined; std::array<double, 3> caps; double volts; const char* total; const char* charge;
                  const char* energy; };
    for (const Case c : {Case{Joined::Series, {3, 6, 2}, 12, "1.00", "12.0", "72.0"},
                         {Joined::Parallel, {3, 6, 2}, 12, "11.0", "132", "792"},
                         {Joined::Mixed, {3, 6, 2}, 12, "2.18", "26.2", "157"},
                         {Joined::Series, {1, 1, 1}, 1, "0.333", "0.333", "0.167"},
                         {Joined::Parallel, {12, 12, 12}, 24, "36.0", "864", "10368"}}) {
        const Bank b{c.joined, c.caps, c.volts};
        EXPECT_EQ(sig(b.total()), c.total) << joinedKey(c.joined).toStdString();
        EXPECT_EQ(sig(b.charge()), c.charge) << joinedKey(c.joined).toStdString();
        EXPECT_EQ(sig(b.energy()), c.energy) << joinedKey(c.joined).toStdString();
    }
    const auto series = Bank{Joined::Series, {3, 6, 2}, 12}.each();
    EXPECT_EQ(sig(series[0].volts), "4.00");
    EXPECT_EQ(sig(series[1].volts), "2.00");
    EXPECT_EQ(sig(series[2].volts), "6.00");
    EXPECT_NEAR(series[0].volts + series[1].volts + series[2].volts, 12, 1e-12);
    for (const auto& s : series) EXPECT_EQ(sig(s.charge), "12.0");
    const auto parallel = Bank{Joined::Parallel, {3, 6, 2}, 12}.each();
    EXPECT_EQ(sig(parallel[0].charge), "36.0");
    EXPECT_EQ(sig(parallel[1].charge), "72.0");
    EXPECT_EQ(sig(parallel[2].charge), "24.0");
    const auto mixed = Bank{Joined::Mixed, {3, 6, 2}, 12}.each();
    EXPECT_EQ(sig(mixed[0].charge), "26.2");
    EXPECT_EQ(sig(mixed[0].volts), "8.73");
    EXPECT_EQ(sig(mixed[1].charge), "19.6");
    EXPECT_EQ(sig(mixed[2].charge), "6.55");
    EXPECT_EQ(mixed[1].volts, mixed[2].volts);
    EXPECT_EQ(sig(mixed[1].volts), "3.27");
    EXPECT_EQ(joinedFromKey(QStringLiteral("mixed")), Joined::Mixed);
    EXPECT_EQ(joinedFromKey(QStringLiteral("Mixed")), std::nullopt);
}

TEST(StaticsPlates, CapacitanceOfEachDielectricAndTheEnds) {
    struct Case { const char* id; double area, gap; const char* pF; };
    for (const Case c : {Case{"air", 100, 1, "88.5"}, {"air", 100, 0.5, "177"}, {"wax", 100, 1, "195"},
                         {"paper", 100, 1, "310"}, {"glass", 100, 1, "442"}, {"mica", 100, 1, "531"},
                         {"mica", 400, 0.5, "4248"}, {"air", 20, 5, "3.54"}}) {
        const auto index = dielectricIndex(QString::fromUtf8(c.id));
        ASSERT_TRUE(index);
        const double f = plateCapacitance(dielectrics()[std::size_t(*index)].permittivity, c.area, c.gap);
        EXPECT_EQ(sig(f * 1e12), c.pF) << c.id << " " << c.area << " " << c.gap;
    }
    EXPECT_EQ(sig(plateCapacitance(6, 400, 0.5)), "4.25 \u00D7 10\u207B\u2079");
    EXPECT_EQ(sig(plateCapacitance(1, 20, 5)), "3.54 \u00D7 10\u207B\u00B9\u00B2");
    EXPECT_EQ(dielectricIndex(QStringLiteral("Mica")), std::nullopt);
}

// The first question of this kind whose text holds `fragment`.
StaticsQuestion find(int kind, const QString& fragment) {
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        SeededRandom rng(seed);
        StaticsQuestion q = StaticsQuestion::make(kind, rng);
        if (q.text.contains(fragment)) return q;
    }
    ADD_FAILURE() << "no question " << kind << " with " << fragment.toStdString();
    return {};
}

TEST(StaticsPractice, ReadsStandardFormWithinOnePercent) {
    const StaticsQuestion plates = find(5, QStringLiteral("area 100 cm\u00B2, 1 mm"));
    EXPECT_EQ(plates.answerText(), "8.85 \u00D7 10\u207B\u00B9\u00B9 F");
    EXPECT_EQ(plates.working.value(1), "= 8.85 \u00D7 10\u207B\u00B9\u00B2 \u00D7 0.01 \u00F7 0.001 = 8.85 \u00D7 "
                                       "10\u207B\u00B9\u00B9 F");
    // A capital E starts an exponent too (the Part's example said it did not).
    for (const char* right : {"8.85e-11", "8.85 \u00D7 10\u207B\u00B9\u00B9", "8.85x10^-11", "8.9e-11", "8.85E-11",
                              "8.85\u00D710^-11"})
        EXPECT_TRUE(plates.check(QString::fromUtf8(right))) << right;
    for (const char* wrong : {"8.76e-11", "88.5", "", "no digits"})
        EXPECT_FALSE(plates.check(QString::fromUtf8(wrong))) << wrong;

    const StaticsQuestion force = find(0, QStringLiteral("of 2 \u03BCC and 3 \u03BCC are 10 cm"));
    EXPECT_EQ(force.answerText(), "5.40 N");
    EXPECT_EQ(force.working.value(1), "= 9 \u00D7 10\u2079 \u00D7 2 \u00D7 10\u207B\u2076 \u00D7 3 \u00D7 10\u207B\u2076 "
                                      "\u00F7 0.1\u00B2 = 5.40 N");
    // A typographic minus is a minus sign, as in every other tool.
    for (const char* right : {"5.4", "5.35", "5.45", "5.4 N"})
        EXPECT_TRUE(force.check(QString::fromUtf8(right))) << right;
    for (const char* wrong : {"5,4", "5.34", "-5.4", "\u22125.4", "\u22125.40 N"})
        EXPECT_FALSE(force.check(QString::fromUtf8(wrong))) << wrong;
    EXPECT_EQ(StaticsQuestion::read(QString::fromUtf8("\u22128.33 \u03BCF")), -8.33);
    EXPECT_FALSE(find(6, QStringLiteral("stores 100 \u03BCC when the p.d. across it is 12 V"))
                     .check(QString::fromUtf8("\u22128.33")))
        << "a negative capacitance is wrong";
}

TEST(StaticsPractice, ResultsKeepThreeFiguresAndKindsNeverRepeat) {
    EXPECT_EQ(find(1, QStringLiteral("of 2 \u03BCF, 3 \u03BCF and 4 \u03BCF")).answerText(), "0.923 \u03BCF");
    EXPECT_EQ(find(2, QStringLiteral("of 2 \u03BCF, 4 \u03BCF and 1 \u03BCF")).answerText(), "7.00 \u03BCF");
    EXPECT_EQ(find(4, QStringLiteral("a 10 \u03BCF capacitor charged to 100 V")).answerText(), "50000 \u03BCJ");
    EXPECT_EQ(find(6, QStringLiteral("stores 100 \u03BCC when the p.d. across it is 12 V")).answerText(), "8.33 \u03BCF");
    EXPECT_EQ(find(3, QStringLiteral("A 20 \u03BCF capacitor is connected across a 100 V")).answerText(),
              "2000 \u03BCC");
    SeededRandom rng(11);
    EXPECT_EQ(StaticsQuestion::make(42, rng).kind, 6);

    SeededRandom draws(5);
    std::optional<int> previous;
    std::array<int, 7> seen{};
    for (int i = 0; i < 300; ++i) {
        const StaticsQuestion q = StaticsQuestion::random(draws, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        ASSERT_EQ(q.working.size(), 2);
        ++seen[std::size_t(q.kind)];
        previous = q.kind;
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

} // namespace
} // namespace qb::electrostatics
