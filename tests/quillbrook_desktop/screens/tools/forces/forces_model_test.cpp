#include "quillbrook_desktop/screens/tools/forces/forces_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::forces {
namespace {

std::string shown(const QString& s) { return s.toStdString(); }

TEST(ForceText, TwoPlacesTrimmedWithATypographicMinusAndNoMinusZero) {
    struct Row {
        double value;
        int places;
        const char* shown;
    };
    const Row rows[] = {
        {6.018, 2, "6.02"}, {8.0, 2, "8"},       {0.50, 2, "0.5"},     {-0.001, 2, "0"},
        {-0.0, 2, "0"},     {-26.3636, 2, "−26.36"}, {36.8699, 1, "36.9"}, {-45, 2, "−45"},
        {1000, 2, "1000"},  {-0.04, 1, "0"},
    };
    for (const Row& row : rows) EXPECT_EQ(shown(forceText(row.value, row.places)), row.shown) << row.value;
    EXPECT_EQ(shown(forceText(1.005 + 1e-12)), "1.01") << "two places when none are given";
}

TEST(ForceResultant, SizesAndDirectionsIncludingTheBalance) {
    struct Row {
        double f1, f2, angle, size, direction;
    };
    const Row rows[] = {
        {8, 6, 90, 10, 36.8699},   // the defaults: Pythagoras
        {8, 6, 60, 12.1655, 25.2850},
        {8, 6, 0, 14, 0},          // together
        {8, 6, 180, 2, 0},         // apart: along F1
        {20, 20, 180, 0, 0},       // balanced: no direction
        {6, 6, 180, 0, 0},
    };
    for (const Row& row : rows) {
        const Resultant r = forceResultant(row.f1, row.f2, row.angle);
        EXPECT_NEAR(r.size, row.size, 1e-4) << row.f1 << " " << row.f2 << " " << row.angle;
        EXPECT_NEAR(r.direction, row.direction, 1e-4) << row.f1 << " " << row.f2 << " " << row.angle;
    }
    EXPECT_EQ(forceResultant(20, 20, 180).size, 0.0) << "exactly zero under 1e-9";
    // 60° by components: 11 along, 5.2 across, 12.17 in all.
    EXPECT_EQ(shown(forceText(8 + 6 * std::cos(M_PI / 3))), "11");
    EXPECT_EQ(shown(forceText(6 * std::sin(M_PI / 3))), "5.2");
    EXPECT_EQ(shown(forceText(forceResultant(8, 6, 60).size)), "12.17");
}

TEST(PulledBlock, TheSlopeTable) {
    struct Row {
        const char* name;
        PulledBlock block;
        bool stays;
        double friction, acceleration;
        bool frictionDown;
        const char* sentence;
    };
    const Row rows[] = {
        {"defaults", {10, 50, 0.3, 0}, false, 30, 2, true, "It accelerates forwards at 2 m/s²."},
        {"pull 25", {10, 25, 0.3, 0}, true, 25, 0, true,
         "It stays still: friction (25 N) matches what pulls it, short of its limit of 30 N."},
        {"pull 30 at the limit", {10, 30, 0.3, 0}, true, 30, 0, true,
         "It stays still: friction (30 N) matches what pulls it, short of its limit of 30 N."},
        {"smooth 30°", {10, 0, 0, 30}, false, 0, -5, false, "It accelerates down the slope at 5 m/s²."},
        {"smooth 30°, any mass", {3, 0, 0, 30}, false, 0, -5, false, "It accelerates down the slope at 5 m/s²."},
        {"μ 0.3 at 30°", {10, 0, 0.3, 30}, false, 25.9808, -2.4019, false, "It accelerates down the slope at 2.4 m/s²."},
        {"μ 0.6 at 30°", {10, 0, 0.6, 30}, true, 50, 0, false,
         "It stays still: friction (50 N) matches what pulls it, short of its limit of 52 N."},
        {"pull 100 at 30°", {10, 100, 0.3, 30}, false, 25.9808, 2.4019, true, "It accelerates up the slope at 2.4 m/s²."},
    };
    for (const Row& row : rows) {
        const PulledBlock& b = row.block;
        EXPECT_EQ(b.stays(), row.stays) << row.name;
        EXPECT_NEAR(b.friction(), row.friction, 1e-4) << row.name;
        EXPECT_NEAR(b.acceleration(), row.acceleration, 1e-4) << row.name;
        EXPECT_NEAR(b.net(), b.mass * row.acceleration, 1e-3) << row.name;
        EXPECT_EQ(b.frictionDown(), row.frictionDown) << row.name;
        EXPECT_EQ(shown(accelText(b)), row.sentence) << row.name;
    }
    const PulledBlock defaults;
    EXPECT_EQ(defaults.weight(), 100);
    EXPECT_EQ(defaults.normal(), 100);
    EXPECT_EQ(defaults.limiting(), 30);
    EXPECT_EQ(shown(forceText(PulledBlock{10, 0, 0, 30}.normal(), 1)), "86.6");
    EXPECT_EQ(shown(forceText(PulledBlock{10, 0, 0, 30}.downSlope(), 1)), "50");
}

TEST(Collision, TheCollisionTable) {
    struct Row {
        const char* name;
        Collision c;
        double v1, v2, before, after, energyBefore, energyAfter;
    };
    const Row rows[] = {
        {"defaults, stick", {2, 6, 1, 0, false}, 4, 4, 12, 12, 36, 24},
        {"defaults, elastic", {2, 6, 1, 0, true}, 2, 8, 12, 12, 36, 36},
        {"equal masses exchange", {1, 4, 1, 0, true}, 0, 4, 4, 4, 8, 8},
        {"head-on, stick", {1, 4, 1, -4, false}, 0, 0, 0, 0, 16, 0},
        {"head-on, elastic", {1, 4, 1, -4, true}, -4, 4, 0, 0, 16, 16},
        {"rebound", {0.5, 10, 5, -10, true}, -26.3636, -6.3636, -45, -45, 275, 275},
        {"equal velocities never meet", {2, 6, 1, 6, false}, 6, 6, 18, 18, 54, 54},
        {"B faster never meets", {2, 2, 1, 5, true}, 2, 5, 9, 9, 16.5, 16.5},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(row.c.v1(), row.v1, 1e-4) << row.name;
        EXPECT_NEAR(row.c.v2(), row.v2, 1e-4) << row.name;
        EXPECT_NEAR(row.c.before(), row.before, 1e-9) << row.name;
        EXPECT_NEAR(row.c.after(), row.after, 1e-9) << row.name;
        EXPECT_NEAR(row.c.energyBefore(), row.energyBefore, 1e-9) << row.name;
        EXPECT_NEAR(row.c.energyAfter(), row.energyAfter, 1e-9) << row.name;
    }
    EXPECT_FALSE((Collision{2, 6, 1, 6, false}.meet()));
    EXPECT_EQ(shown(forceText(Collision{1, 4, 1, -4, false}.v1())), "0") << "no minus on a stuck head-on crash";
    const Collision rebound{0.5, 10, 5, -10, true};
    EXPECT_EQ(shown(forceText(rebound.v1())), "−26.36");
    EXPECT_EQ(shown(forceText(rebound.v2())), "−6.36");
    EXPECT_EQ(shown(forceText(rebound.after())), "−45");
}

TEST(Circle, DefaultsAndExtremes) {
    struct Row {
        double m, r, v;
        const char *force, *accel, *period;
    };
    const Row rows[] = {
        {0.5, 1, 4, "8", "16", "1.57"},
        {2, 0.2, 10, "1000", "500", "0.13"},
        {0.1, 2, 1, "0.05", "0.5", "12.57"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shown(forceText(centripetalForce(row.m, row.v, row.r))), row.force);
        EXPECT_EQ(shown(forceText(centripetalAcceleration(row.v, row.r))), row.accel);
        EXPECT_EQ(shown(forceText(periodOfTurn(row.v, row.r))), row.period);
    }
    // The arrows at 800 × 600: the strongest pull is held at 0.8 R and its
    // speed at 0.6 R; the weakest takes the least length.
    const CircleLayout strong = circleLayout(2, 0.2, 10, 800, 600);
    EXPECT_DOUBLE_EQ(strong.forceLength, 0.8 * strong.radius);
    EXPECT_DOUBLE_EQ(strong.speedLength, 0.6 * strong.radius);
    const CircleLayout weak = circleLayout(0.1, 2, 1, 800, 600);
    EXPECT_DOUBLE_EQ(weak.forceLength, 24);
    // A drawing too small for the bounds: the lower bound wins, never NaN.
    const CircleLayout tiny = circleLayout(2, 0.2, 10, 20, 20);
    EXPECT_DOUBLE_EQ(tiny.forceLength, 24);
    EXPECT_DOUBLE_EQ(tiny.speedLength, 24);
}

TEST(CollisionRun, RunsOverThreeSecondsOfTheClockAndStopsWhereItIsSet) {
    CollisionRun run;
    EXPECT_EQ(run.value(0), 1) << "it opens at its end";
    EXPECT_FALSE(run.playing(0));
    run.play(1000);
    EXPECT_EQ(run.value(1000), 0);
    EXPECT_DOUBLE_EQ(run.value(2500), 0.5);
    EXPECT_TRUE(run.playing(2500));
    EXPECT_EQ(run.value(4200), 1);
    EXPECT_FALSE(run.playing(4200));
    run.play(5000);
    run.set(0.5);
    EXPECT_FALSE(run.playing(5100));
    EXPECT_EQ(run.value(9000), 0.5) << "a set stops the run where it is put";
    run.set(7);
    EXPECT_EQ(run.value(9000), 1);
}

TEST(Geometry, TheDrawingsAt800By600) {
    const VectorLayout v = vectorLayout(8, 6, 90, 800, 600);
    EXPECT_NEAR(v.k, 38.333, 1e-3);
    EXPECT_NEAR(v.o.x(), 400, 1e-9);
    EXPECT_NEAR(v.o.y(), 300, 1e-9);
    EXPECT_NEAR(v.a.x(), 400 + 8 * v.k, 1e-9);
    EXPECT_NEAR(v.b.y(), 300 - 6 * v.k, 1e-9) << "F2 is drawn upwards";

    const SlopeLayout s = slopeLayout({10, 0, 0, 30}, 800, 600);
    EXPECT_NEAR(s.foot.x(), 140.2, 0.05);
    EXPECT_NEAR(s.foot.y(), 432, 1e-9);
    EXPECT_NEAR(s.top.x(), 659.8, 0.05);
    EXPECT_NEAR(s.top.y(), 132, 1e-9);
    EXPECT_NEAR(s.scale, 1.3, 1e-9);
    const SlopeLayout level = slopeLayout({}, 800, 600);
    EXPECT_EQ(level.run, 640);
    EXPECT_EQ(level.top.y(), level.foot.y());

    const TrackLayout t = trackLayout({}, 0, 800, 600);
    EXPECT_NEAR(t.k, 29.83, 0.01);
    EXPECT_EQ(t.tick, 1);
    EXPECT_NEAR(t.frontA - t.widthA, 24, 1e-9) << "A's far edge 24 px in at t = 0";
    EXPECT_NEAR(t.backB, 400 + 0 * t.k, 1e-9);
    EXPECT_FALSE(t.met);
    const TrackLayout after = trackLayout({}, 1.5, 800, 600);
    EXPECT_TRUE(after.met);
    EXPECT_NEAR(after.frontA, 400, 1e-9) << "they meet at the middle";
    const TrackLayout apart = trackLayout({2, 6, 1, 6, false}, 0, 800, 600);
    EXPECT_NEAR(apart.backB - apart.frontA, 40, 1e-9) << "trolleys that never meet start 40 px apart";
    EXPECT_FALSE(trackLayout({2, 6, 1, 6, false}, 3, 800, 600).met);
}

TEST(Geometry, TicksStopAtTheEdgeAndATrackTooNarrowHasNone) {
    for (double width : {800.0, 1280.0, 330.0}) {
        const TrackLayout t = trackLayout({0.5, 10, 5, -10, true}, 0, width, 400);
        const auto ticks = trackTicks(t, width);
        for (const TrackTick& tick : ticks) {
            EXPECT_GE(tick.x, 0) << width;
            EXPECT_LE(tick.x, width) << width;
        }
        if (t.fits()) EXPECT_FALSE(ticks.empty());
    }
    const TrackLayout narrow = trackLayout({5, 10, 5, -10, true}, 0, 200, 100);
    EXPECT_FALSE(narrow.fits());
    EXPECT_TRUE(trackTicks(narrow, 200).empty());
    // Every fifth metre is a long tick; the scale picks 5 m ticks when k < 12.
    const TrackLayout fine = trackLayout({}, 0, 800, 600);
    const auto ticks = trackTicks(fine, 800);
    EXPECT_TRUE(ticks[0].major);
    EXPECT_FALSE(ticks[1].major);
    EXPECT_TRUE(ticks[9].major) << "i = 5 on the right";
    EXPECT_EQ(trackLayout({0.5, 10, 5, -10, true}, 0, 800, 600).tick, 5);
}

TEST(Geometry, ArrowsDashesAndLabelPlaces) {
    EXPECT_FALSE(arrowShape({0, 0}, {1.9, 0}));
    const auto arrow = arrowShape({0, 0}, {100, 0});
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->apex, QPointF(100, 0));
    EXPECT_NEAR(arrow->shaftEnd.x(), 100 - 0.6 * 13, 1e-9) << "the head is at most 13 px";
    EXPECT_NEAR(arrow->left.y(), 0.45 * 13, 1e-9);
    const auto shortArrow = arrowShape({0, 0}, {10, 0});
    EXPECT_NEAR(shortArrow->shaftEnd.x(), 10 - 0.6 * 4.5, 1e-9) << "0.45 L for a short arrow";

    EXPECT_TRUE(dashSegments({0, 0}, {0.9, 0}).empty());
    const auto dashes = dashSegments({0, 0}, {25, 0});
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_EQ(dashes[1].first, QPointF(10, 0));
    EXPECT_EQ(dashes[1].second, QPointF(16, 0));
    EXPECT_EQ(dashes[2].second, QPointF(25, 0)) << "no dash runs past the end";

    EXPECT_EQ(beside({0, 0}, {100, 0}, 16), QPointF(50, 16)) << "below a segment drawn left to right";
    EXPECT_EQ(beside({5, 5}, {5.5, 5}, -18), QPointF(5, -13)) << "points under 1 px apart: moved down";
}

TEST(Geometry, FiniteForEveryControlAtItsLimitsAndAnySize) {
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {60, 40}, {200, 800}, {1280, 800}};
    for (const QSizeF& size : sizes) {
        const double w = size.width(), h = size.height();
        for (double f : {1.0, 20.0})
            for (double angle : {0.0, 90.0, 180.0}) {
                const VectorLayout v = vectorLayout(f, 21 - f, angle, w, h);
                if (v.fits())
                    for (QPointF p : {v.o, v.a, v.b, v.c, v.minusC}) EXPECT_TRUE(finite(p)) << w << "x" << h;
            }
        for (double slope : {0.0, 45.0})
            for (double pull : {0.0, 200.0}) {
                const SlopeLayout s = slopeLayout({20, pull, 0.8, slope}, w, h);
                EXPECT_TRUE(finite(s.foot) && finite(s.top) && std::isfinite(s.scale)) << w << "x" << h;
            }
        for (double t : {0.0, 1.5, 3.0}) {
            const TrackLayout track = trackLayout({0.5, 10, 5, -10, true}, t, w, h);
            EXPECT_TRUE(std::isfinite(track.k) && std::isfinite(track.frontA) && std::isfinite(track.backB));
        }
        const CircleLayout c = circleLayout(2, 0.2, 10, w, h);
        EXPECT_TRUE(finite(c.centre) && finite(c.stone) && std::isfinite(c.forceLength)) << w << "x" << h;
    }
    EXPECT_FALSE(vectorLayout(8, 6, 90, 60, 40).fits()) << "no room inside the 70 px margins";
}

} // namespace
} // namespace qb::forces
