#include "quillbrook_desktop/screens/tools/projectile/projectile_model.h"

#include "quillbrook_desktop/screens/tools/plot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::projectile {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(Flight, PresetsReadTheirFlights) {
    struct Row { int preset; const char* time; const char* top; const char* range; const char* landing; const char* note; };
    const Row rows[] = {
        {0, "2.04", "5.1", "35.35", "20", "30° below the level"},
        {1, "4", "80", "80", "44.72", "63.4° below the level"},
        {2, "3.61", "15.94", "63.78", "25", "45° below the level"},
        {3, "3", "11.25", "0", "15", "straight down"},
    };
    for (const Row& r : rows) {
        const Flight f = presets()[std::size_t(r.preset)].flight;
        EXPECT_TRUE(f.flies());
        EXPECT_EQ(fmt(f.time(), 2), u8(r.time)) << r.preset;
        EXPECT_EQ(fmt(f.top(), 2), u8(r.top)) << r.preset;
        EXPECT_EQ(fmt(f.range(), 2), u8(r.range)) << r.preset;
        EXPECT_EQ(fmt(f.landingSpeed(), 2), u8(r.landing)) << r.preset;
        EXPECT_EQ(landingNote(f), u8(r.note)) << r.preset;
    }
    EXPECT_EQ(fmt(Flight{20, 45, 0, 9.8}.range(), 2), u8("40.82"));
    EXPECT_EQ(fmt(Flight{20, 60, 0, 9.8}.range(), 2), u8("35.35"));
}

TEST(Flight, EndAnglesAreExactAndOnlyLevelGroundAtZeroStaysDown) {
    const Flight up{15, 90, 0, 10};
    EXPECT_EQ(up.ux(), 0) << "cos 90° would leave a crumb";
    EXPECT_EQ(up.range(), 0);
    EXPECT_EQ(up.velocity(1.5).y(), 0);
    const Flight level{20, 0, 80, 10};
    EXPECT_EQ(level.uy(), 0);
    EXPECT_EQ(level.timeToTop(), 0);
    EXPECT_EQ(level.velocity(2), QPointF(20, -20));
    EXPECT_FALSE((Flight{20, 0, 0, 9.8}.flies()));
    EXPECT_TRUE((Flight{1, 1, 0, 9.8}.flies()));
    EXPECT_TRUE((Flight{1, 0, 1, 10}.flies()));
    EXPECT_EQ(level.at(4).y(), 0);
    EXPECT_EQ(level.at(4).x(), 80);
}

TEST(Flight, WorkingForLevelGroundAndFromAHeight) {
    const QList<FlightLine> level = flightWorking(Flight{20, 30, 0, 9.8});
    ASSERT_EQ(level.size(), 4);
    EXPECT_EQ(level[0].text, u8("u cos θ = 17.32 m/s across, u sin θ = 10 m/s up"));
    EXPECT_EQ(level[1].text, u8("T = 2u sin θ ÷ g = 2 × 20 × sin 30° ÷ 9.8 = 2.04 s"));
    EXPECT_EQ(level[2].text, u8("H = u² sin²θ ÷ 2g = 5.1 m"));
    EXPECT_EQ(level[3].text, u8("R = u² sin 2θ ÷ g = 20² × sin 60° ÷ 9.8 = 35.35 m"));
    const QList<FlightLine> cliff = flightWorking(Flight{20, 0, 80, 10});
    EXPECT_EQ(cliff[1].text, u8("Solve 80 + 0t − ½(10)t² = 0: t = 4 s"));
    EXPECT_EQ(cliff[2].text, u8("h + u² sin²θ ÷ 2g = 80 + 0 = 80 m"));
    EXPECT_EQ(cliff[3].text, u8("u cos θ × T = 20 × 4 = 80 m"));
    EXPECT_EQ(flightWorking(Flight{15, 90, 0, 10})[1].label, u8("Time of flight"));
    EXPECT_TRUE(flightWorking(Flight{15, 90, 0, 10})[1].text.startsWith(u8("T = ")));
}

TEST(KeptPaths, KeepTheLatestFourAndNoRepeat) {
    std::vector<Flight> kept;
    for (double angle : {10.0, 20.0, 30.0, 40.0, 50.0}) keepLaunch(kept, Flight{20, angle, 0, 9.8});
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front().theta, 20);
    EXPECT_EQ(kept.back().theta, 50);
    keepLaunch(kept, Flight{20, 50, 0, 9.8});
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front().theta, 20) << "a repeat keeps the oldest";
    keepLaunch(kept, Flight{20, 50, 0, 10});
    EXPECT_EQ(kept.back().g, 10) << "any of the four values makes a new flight";
}

TEST(Partner, OfferedOnlyFromLevelGroundBetweenTheEndsAndNotAt45) {
    struct Row { double theta, h; bool offered, drawable; };
    for (const Row& r : {Row{30, 0, true, true}, Row{45, 0, false, true}, Row{0, 0, false, false},
                         Row{90, 0, false, false}, Row{30, 10, false, false}}) {
        const Flight f{20, r.theta, r.h, 9.8};
        EXPECT_EQ(partnerOffered(f), r.offered) << r.theta << " " << r.h;
        EXPECT_EQ(partnerDrawable(f), r.drawable) << r.theta << " " << r.h;
    }
    EXPECT_EQ(partnerLabel(30), u8("Show 60°: the same range"));
    EXPECT_EQ(partnerLabel(22.5), u8("Show 67.5°: the same range"));
    EXPECT_NEAR(partnerOf(Flight{20, 30, 0, 9.8}).range(), (Flight{20, 30, 0, 9.8}.range()), 1e-9);
}

TEST(Launch, PlaysInRealTimeBetweenTheLimits) {
    struct Row { double time; int ms; };
    for (const Row& r : {Row{0.5, 900}, Row{4, 3000}, Row{2.0408, 2041}, Row{0.9, 900}, Row{3, 3000}})
        EXPECT_EQ(launchDurationMs(r.time), r.ms) << r.time;
}

TEST(FieldLayout, FitsEveryFlightOnShowByTheTighterScale) {
    const Flight up{15, 90, 0, 10};
    const FieldLayout tall = FieldLayout::fit(800, 500, {up});
    EXPECT_DOUBLE_EQ(tall.maxRange, 0.5 * 11.25) << "a range of 0 widens to half the height";
    EXPECT_DOUBLE_EQ(tall.scale, (500 - 48) / (1.15 * 11.25));
    EXPECT_EQ(tall.px(up.at(up.time())).x(), 44) << "it lands at the foot";

    const Flight longFlat{50, 5, 0, 9.8};
    const FieldLayout wide = FieldLayout::fit(800, 500, {longFlat});
    EXPECT_DOUBLE_EQ(wide.scale, (800 - 62) / (1.08 * longFlat.range()));
    for (const auto& [l, f] : {std::pair{tall, up}, std::pair{wide, longFlat}})
        for (const QPointF& p : l.path(f, f.time())) {
            EXPECT_GE(p.x(), 44 - 1e-9);
            EXPECT_LE(p.x(), l.width - 18 + 1e-9);
            EXPECT_GE(p.y(), 18 - 1e-9);
            EXPECT_LE(p.y(), l.height - 30 + 1e-9);
        }

    const FieldLayout none = FieldLayout::fit(800, 500, {Flight{20, 0, 0, 9.8}});
    EXPECT_EQ(none.maxRange, 10);
    EXPECT_EQ(none.maxTop, 10);
    EXPECT_EQ(FieldLayout::fit(800, 500, {}).maxRange, 10);
}

TEST(FieldLayout, TinyCanvasesHaveNoRoomAndNoGrid) {
    for (const auto& [w, h] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {62.0, 48.0}, {62.0, 500.0}, {800.0, 48.0}}) {
        const FieldLayout l = FieldLayout::fit(w, h, {Flight{}});
        EXPECT_FALSE(l.hasRoom()) << w << "x" << h;
        EXPECT_EQ(l.gridStep(), 0);
        EXPECT_TRUE(std::isfinite(l.scale));
    }
    EXPECT_TRUE(FieldLayout::fit(1280, 800, {Flight{}}).hasRoom());
}

TEST(FieldLayout, PathsAre121PointsAndAtTimeZeroAPoint) {
    const Flight f{20, 30, 0, 9.8};
    const FieldLayout l = FieldLayout::fit(1280, 800, {f});
    const auto whole = l.path(f, f.time());
    ASSERT_EQ(whole.size(), 121u);
    EXPECT_EQ(whole.front(), QPointF(44, 770));
    EXPECT_NEAR(whole.back().y(), 770, 1e-9);
    for (const QPointF& p : l.path(f, 0)) EXPECT_EQ(p, whole.front());
    const QPointF v = f.velocity(0) * FieldLayout::arrowScale(f);
    EXPECT_NEAR(std::hypot(v.x(), v.y()), 140, 1e-9) << "the launch arrow is 140 px long";
}

TEST(Drawing, ArrowHeadsAndDashes) {
    EXPECT_FALSE(arrowHead({0, 0}, {5.9, 0}));
    const auto head = arrowHead({0, 0}, {100, 0});
    ASSERT_TRUE(head);
    EXPECT_EQ((*head)[0], QPointF(100, 0));
    EXPECT_NEAR((*head)[1].x(), 100 - 10 * std::cos(0.45), 1e-9);
    EXPECT_NEAR((*head)[1].y(), 10 * std::sin(0.45), 1e-9);
    EXPECT_NEAR((*head)[2].y(), -10 * std::sin(0.45), 1e-9);

    const auto pieces = dashes(30);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2], (std::pair{24.0, 30.0}));
    EXPECT_EQ(dashes(27).back(), (std::pair{24.0, 27.0})) << "the last dash ends with the line";
    EXPECT_TRUE(dashes(0).empty());
}

} // namespace
} // namespace qb::projectile
