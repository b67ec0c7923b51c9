#include "quillbrook_desktop/screens/tools/geometry/theorems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::geometry {
namespace {

QStringList startLines(Theorem t) { return CircleReading{t, theoremStart(t)}.lines(); }

TEST(CircleTheorems, StartReadings) {
    const std::vector<std::pair<Theorem, QStringList>> cases{
        {Theorem::centre, {"∠APB = 55.0°", "∠AOB = 110.0° = 2 × 55.0°"}},
        {Theorem::segment, {"∠APB = 65.0°", "∠AQB = 65.0°"}},
        {Theorem::semicircle, {"AB is a diameter.", "∠APB = 90.0°"}},
        {Theorem::cyclic, {"∠A + ∠C = 95.0° + 85.0° = 180.0°", "∠B + ∠D = 85.0° + 95.0° = 180.0°"}},
        {Theorem::tangent, {"∠OTX = 90.0°, wherever T is."}},
        {Theorem::tangents, {"EA = 3.35 cm", "EB = 3.35 cm", "∠OEA = 41.8°, ∠OEB = 41.8°"}},
        {Theorem::alternate, {"Between the tangent and AB: 62.5°", "∠ACB = 62.5°"}},
    };
    for (const auto& [t, want] : cases) {
        EXPECT_EQ(startLines(t), want) << theoremName(t).toStdString();
        EXPECT_EQ(theoremNamed(theoremName(t)), t);
    }
}

TEST(CircleTheorems, MovingPOntoTheMinorArcTurnsTheCentreAngleReflex) {
    PointMap pts = placed(Theorem::centre, theoremStart(Theorem::centre), "P", 270);
    EXPECT_DOUBLE_EQ(pts["P"], 270);
    const CircleReading r{Theorem::centre, pts};
    EXPECT_EQ(r.lines()[1], QStringLiteral("Reflex ∠AOB = 250.0° = 2 × 125.0°"));
    EXPECT_EQ(r.lines()[0], QStringLiteral("∠APB = 125.0°"));
    const auto [start, sweep] = r.arcAway();
    EXPECT_DOUBLE_EQ(start, 325);
    EXPECT_DOUBLE_EQ(sweep, 250);
}

TEST(CircleTheorems, QInTheOtherSegmentAddsTheCyclicLine) {
    const PointMap start = theoremStart(Theorem::segment);
    const PointMap across = placed(Theorem::segment, start, "Q", 270);
    const QStringList lines = CircleReading{Theorem::segment, across}.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("P and Q are now in different segments"));
    EXPECT_TRUE(lines[2].endsWith("add up to 180.0°."));
    EXPECT_EQ((CircleReading{Theorem::segment, placed(Theorem::segment, across, "Q", 125)}.lines().size()), 2);
}

TEST(CircleTheorems, APointStaysEightDegreesClearThenJumps) {
    const PointMap at200 = placed(Theorem::centre, theoremStart(Theorem::centre), "P", 200);
    ASSERT_DOUBLE_EQ(at200["P"], 200);
    for (double refused : {207.5, 210.0, 215.0, 222.9}) EXPECT_DOUBLE_EQ(placed(Theorem::centre, at200, "P", refused)["P"], 200);
    EXPECT_DOUBLE_EQ(placed(Theorem::centre, at200, "P", 224)["P"], 224); // passed A in one jump
    EXPECT_DOUBLE_EQ(placed(Theorem::centre, theoremStart(Theorem::centre), "P", 214)["P"], 95);
    // The tangent has nothing to keep clear of.
    EXPECT_DOUBLE_EQ(placed(Theorem::tangent, theoremStart(Theorem::tangent), "T", 55.5)["T"], 55.5);
}

TEST(CircleTheorems, TheCyclicOrderIsKept) {
    const PointMap start = theoremStart(Theorem::cyclic);
    EXPECT_DOUBLE_EQ(placed(Theorem::cyclic, start, "B", 290)["B"], 290);
    for (double refused : {295.0, 305.0, 100.0, 115.0, 20.0}) EXPECT_DOUBLE_EQ(placed(Theorem::cyclic, start, "B", refused)["B"], 200);
    EXPECT_DOUBLE_EQ(placed(Theorem::cyclic, start, "D", 350)["D"], 350); // across 0°, still between C and A
    EXPECT_DOUBLE_EQ(placed(Theorem::cyclic, start, "D", 105)["D"], 30);
}

TEST(CircleTheorems, SemicircleBIsOppositeAAndNeverStored) {
    const PointMap start = theoremStart(Theorem::semicircle);
    EXPECT_DOUBLE_EQ(pointAt(Theorem::semicircle, start, "B"), 0);
    const PointMap moved90 = placed(Theorem::semicircle, start, "B", 90);
    EXPECT_DOUBLE_EQ(moved90["A"], 270);
    EXPECT_FALSE(moved90.contains("B"));
    EXPECT_DOUBLE_EQ(pointAt(Theorem::semicircle, moved90, "B"), 90);
    // B within 8° of P refuses the whole move.
    EXPECT_DOUBLE_EQ(placed(Theorem::semicircle, start, "B", 60)["A"], 180);
    EXPECT_DOUBLE_EQ(placed(Theorem::semicircle, start, "A", 240)["A"], 180); // its B would land on P
    EXPECT_EQ((CircleReading{Theorem::semicircle, moved90}.lines()[1]), QStringLiteral("∠APB = 90.0°"));
}

TEST(CircleTheorems, TheOutsidePointKeepsItsDistanceBoundsAndEqualTangents) {
    const PointMap start = theoremStart(Theorem::tangents);
    const PointMap far = moved(Theorem::tangents, start, "E", {0, 9});
    EXPECT_DOUBLE_EQ(far["E"], 90);
    EXPECT_DOUBLE_EQ(far["Ed"], 1.55);
    EXPECT_DOUBLE_EQ(moved(Theorem::tangents, start, "E", {-0.1, 0})["Ed"], 1.2);
    const QStringList lines = CircleReading{Theorem::tangents, far}.lines();
    EXPECT_EQ(lines[0].mid(5), lines[1].mid(5));
    const PointMap placedE = placed(Theorem::tangents, far, "E", 200);
    EXPECT_DOUBLE_EQ(placedE["E"], 200);
    EXPECT_DOUBLE_EQ(placedE["Ed"], 1.55);
    EXPECT_EQ(placed(Theorem::tangents, far, "A", 30), far);
    EXPECT_DOUBLE_EQ(pointAt(Theorem::tangents, far, "A"), 0);
}

TEST(CircleTheorems, APressPicksTheNearestHandleWithinThirtyPixels) {
    const CircleGeo geo(QSizeF(400, 400));
    const PointMap pts = theoremStart(Theorem::centre);
    const QPointF a = handleAt(Theorem::centre, pts, "A", geo);
    EXPECT_EQ(handleNear(Theorem::centre, pts, geo, a + QPointF(29, 0)), QStringLiteral("A"));
    EXPECT_FALSE(handleNear(Theorem::centre, pts, geo, a + QPointF(30.01, 0)).has_value());
    EXPECT_FALSE(handleNear(Theorem::centre, pts, CircleGeo(QSizeF(0, 0)), QPointF(0, 0)).has_value());
    // The two tangents' only handle is E, out at Ed radii.
    const PointMap t = theoremStart(Theorem::tangents);
    EXPECT_EQ(handleNear(Theorem::tangents, t, geo, QPointF(200 + 1.5 * 120, 200)), QStringLiteral("E"));
    const QPointF u = geo.unit(geo.screen(QPointF(0.5, -0.25)));
    EXPECT_NEAR(u.x(), 0.5, 1e-12);
    EXPECT_NEAR(u.y(), -0.25, 1e-12);
    EXPECT_EQ(CircleGeo(QSizeF(0, 10)).unit(QPointF(3, 3)), QPointF(0, 0));
}

TEST(CircleTheorems, TheCentreLabelTakesTheFreestDirection) {
    const double pi = std::acos(-1.0);
    EXPECT_DOUBLE_EQ(freestDirection({0, 0}, {}), 22.5 * pi / 180);
    // A point straight right (canvas angle 0): 157.5° and 202.5° tie; the first wins.
    EXPECT_NEAR(freestDirection({0, 0}, {QPointF(10, 0)}), 157.5 * pi / 180, 1e-12);
}

} // namespace
} // namespace qb::geometry
