#include "quillbrook_desktop/screens/tools/globe/globe_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::globe {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Earth, ExaminationArithmetic) {
    EXPECT_NEAR(Earth::parallelRadius(30), 5542.4, 1e-9);
    EXPECT_NEAR(Earth::parallelRadius(60), 3200, 1e-9);
    EXPECT_NEAR(Earth::parallelRadius(0), 6400, 1e-9);
    EXPECT_NEAR(Earth::alongParallel(30, 30), 2903.16, 0.01);
    EXPECT_EQ(kmText(Earth::alongParallel(30, 30)), u("2,903.2"));
    EXPECT_EQ(kmText(Earth::alongParallel(60, 30)), u("1,676.2"));
    EXPECT_NEAR(Earth::nauticalAlongParallel(30, 30), 1558.8, 1e-9);
    // The great circle is shorter than the way along the parallel.
    EXPECT_NEAR(Earth::greatCircle(30, 3, 30, 33), 2894.8, 0.05);
    EXPECT_EQ(kmText(Earth::alongMeridian(36)), u("4,022.9"));
    EXPECT_EQ(kmText(Earth::alongMeridian(1)), u("111.7"));
    EXPECT_EQ(kmText(60 * 36), u("2,160"));
    // Rounding error beyond 1 never reaches acos.
    EXPECT_NEAR(Earth::centralAngle(10, 20, 10, 20), 0, 1e-5);
    EXPECT_NEAR(Earth::centralAngle(0, 0, 0, 180), 180, 1e-9);
}

TEST(Earth, GapsInLongitude) {
    const struct {
        double a, b, gap, signedGap;
    } cases[] = {
        {-30, 33, 63, 63}, {170, -170, 20, 20}, {-180, 180, 0, 0}, {3, 33, 30, 30},
        {0, 180, 180, 180}, {0, -180, 180, -180}, {33, -75, 108, -108}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Earth::longGap(c.a, c.b), c.gap) << c.a << ' ' << c.b;
        EXPECT_EQ(signedGap(c.a, c.b), c.signedGap) << c.a << ' ' << c.b;
    }
    EXPECT_EQ(wrapLong(190), -170);
    EXPECT_EQ(wrapLong(-180), -180);
    EXPECT_EQ(wrapLong(180), -180);
    EXPECT_EQ(wrapLong(18), 18);
}

TEST(GlobeTexts, NumbersPlacesAndClocks) {
    const std::pair<QString, const char*> cases[] = {
        {degText(30), "30"}, {degText(7.5), "7.5"}, {degText(0.7), "0.7"}, {degText(0.999), "1.0"},
        {fourText(cos4(30)), "0.8660"}, {fourText(cos4(60)), "0.5000"}, {kmText(2160), "2,160"},
        {latText(0), "0°"}, {latText(-30), "30°S"}, {latText(7.5), "7.5°N"},
        {longText(180), "180°"}, {longText(-180), "180°"}, {longText(-7.5), "7.5°W"}, {longText(33), "33°E"},
        {longText(0), "0°"},
        {clockText(12), "12 noon"}, {clockText(0), "12 midnight"}, {clockText(24), "12 midnight"},
        {clockText(26), "2:00 a.m."}, {clockText(-1), "11:00 p.m."}, {clockText(11.999), "12 noon"},
        {clockText(13.5), "1:30 p.m."}, {clockText(0.25), "12:15 a.m."}, {clockText(23.9999), "12 midnight"},
        {clockText(NAN), "—"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, u(want));
    EXPECT_EQ(cos4(30), 0.866);
}

TEST(GlobeScenes, EachModeAndTheShortWayRound) {
    const GlobeScene p = parallelsScene(30, 170, -170);
    ASSERT_EQ(p.path.size(), 61u);
    EXPECT_EQ(p.path.front().lon, 170);
    EXPECT_EQ(p.path.back().lon, 190);
    EXPECT_TRUE(p.dashed);
    EXPECT_EQ(p.parallel, 30);
    EXPECT_EQ(p.side, GlobeSide::section);

    const GlobeScene m = meridiansScene(8, 6, -30);
    EXPECT_EQ(m.path.back().lat, -30);
    EXPECT_EQ(m.meridianA, 8);
    EXPECT_FALSE(m.dashed);
    EXPECT_EQ(m.side, GlobeSide::none);

    const GlobeScene t = timeScene(0, -75, 12);
    EXPECT_TRUE(t.path.empty());
    EXPECT_EQ(t.clockB, 7);
    EXPECT_EQ(t.places[1].name, u("B"));
    EXPECT_EQ(timeScene(0, 180, 12).clockB, 24);
    EXPECT_EQ(timeScene(0, -180, 12).clockB, 0);
}

TEST(GlobeGeometry, GreatCirclesAndTheView) {
    const auto arc = greatCirclePoints(30, 3, 30, 33);
    ASSERT_EQ(arc.size(), 61u);
    EXPECT_NEAR(arc.front().lon, 3, 1e-9);
    EXPECT_NEAR(arc.back().lon, 33, 1e-9);
    EXPECT_GT(arc[30].lat, 30);  // it bows towards the pole
    EXPECT_TRUE(greatCirclePoints(30, 3, 30, 3).empty());
    EXPECT_TRUE(greatCirclePoints(0, 0, 0, 180).empty());
    EXPECT_TRUE(greatCirclePoints(90, 0, -90, 0).empty());

    const GlobeProjection view{.spin = 0, .tilt = 0, .c = QPointF(100, 100), .r = 50};
    const auto centre = view.at(0, 0);
    EXPECT_TRUE(centre.visible);
    EXPECT_EQ(centre.at, QPointF(100, 100));
    // A place on the rim counts as visible.
    const auto rim = view.at(0, 90);
    EXPECT_TRUE(rim.visible);
    EXPECT_NEAR(rim.at.x(), 150, 1e-9);
    EXPECT_FALSE(view.at(0, 180).visible);
    EXPECT_NEAR(view.at(90, 0).at.y(), 50, 1e-9);  // north is up

    const GlobeLayout side(QSizeF(1000, 600), true);
    EXPECT_EQ(side.c, QPointF(289, 300));
    EXPECT_EQ(side.r, 279);
    EXPECT_EQ(side.strip, QRectF(820, 10, 176, 580));
    const GlobeLayout plain(QSizeF(1000, 600), false);
    EXPECT_EQ(plain.c, QPointF(500, 300));
    EXPECT_EQ(plain.r, 279);
    EXPECT_LE(GlobeLayout(QSizeF(0, 0), true).r, 0);
}

TEST(GlobeGeometry, LabelsPushedOutwardsAndKeptOnTheirSideOfTheCanvas) {
    const GlobeLayout side(QSizeF(1000, 600), true);  // globe centre (289, 300), radius 279
    const QSizeF text(100, 16);
    // Pushed outwards from the centre by 12, as they stand where there is room.
    EXPECT_EQ(side.labelCorner(QPointF(289, 200), text), QPointF(239, 172));  // above: centred over it
    EXPECT_EQ(side.labelCorner(QPointF(450, 300), text), QPointF(462, 292));  // right: beside it
    // Lower left: to the left of the place, its top level with the push.
    const QPointF lowerLeft = side.labelCorner(QPointF(200, 420), text);
    const double length = std::hypot(-89.0, 120.0);
    EXPECT_NEAR(lowerLeft.x(), 200 - 12 * 89 / length - 100, 1e-9);
    EXPECT_NEAR(lowerLeft.y(), 420 + 12 * 120 / length, 1e-9);

    // Near the rim a label would leave the canvas, or run under the strip:
    // moved in, and off its own dot.
    const struct {
        QPointF at;
        double width;
    } rims[] = {{{10, 300}, 100}, {{568, 300}, 300}, {{289, 10}, 100}, {{289, 590}, 100}, {{30, 560}, 160}};
    const QRectF room = side.area.adjusted(3, 3, -3, -3);
    for (const auto& c : rims) {
        const QSizeF size(c.width, 16);
        const QRectF box = QRectF(side.labelCorner(c.at, size), size);
        EXPECT_TRUE(room.contains(box)) << c.at.x() << ' ' << c.at.y();
        EXPECT_FALSE(box.adjusted(-3, -3, 3, 3).intersects(QRectF(c.at - QPointF(6.5, 6.5), QSizeF(13, 13))))
            << c.at.x() << ' ' << c.at.y();
    }
    EXPECT_EQ(side.area, QRectF(0, 0, 816, 600));
    EXPECT_EQ(GlobeLayout(QSizeF(1000, 600), false).area, QRectF(0, 0, 1000, 600));
}

} // namespace
} // namespace qb::globe
