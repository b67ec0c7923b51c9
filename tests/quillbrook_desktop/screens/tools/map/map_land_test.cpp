#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb::map {
namespace {

double oneDecimal(double v) { return std::round(v * 10) / 10; }

TEST(MapLand, HeightsAtTheNamedPlaces) {
    const struct {
        double x, y, metres;
    } rows[] = {
        {23.2, 45.8, 559.6}, // the summit, inside the 550 m contour
        {20, 40, 110.0},     {20, 48, 206.0}, {30, 40, 271.0}, {30, 48, 367.0},
        {21.5, 42.3, 137.6}, // village
        {22.6, 43.7, 154.4}, // church
        {24.0, 41.6, 122.6}, // school
        {24.9, 42.3, 67.6},  // bridge: on the river, the full valley term
        {28.6, 44.2, 363.3}, // market
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(oneDecimal(MapLand::height(r.x, r.y)), r.metres) << r.x << ", " << r.y;
}

TEST(MapLand, HillEndsContinuouslyAtItsRadius) {
    // Due west of the summit, 1.7 km away: far from the river and the scarp.
    const double outside = MapLand::height(23.2 - 1.7, 45.8);
    const double justInside = MapLand::height(23.2 - 1.7 + 1e-9, 45.8);
    EXPECT_NEAR(justInside, outside, 1e-6);
    // Only the regional slope, the river's tail and the scarp's far tail remain.
    const double river = 70 * std::exp(-std::pow(lineDistance(MapLand::riverLine(), {21.5, 45.8}) / 0.5, 2));
    const double scarp = 230 / (1 + std::exp(-(21.5 - 27.4) / 0.15));
    EXPECT_DOUBLE_EQ(outside, 110 + 12 * 5.8 - river + scarp);
}

TEST(MapLand, GridCoversTheMapFromSouthWest) {
    const HeightGrid& g = MapLand::grid();
    ASSERT_EQ(g.size(), 201u);
    for (const auto& row : g)
        ASSERT_EQ(row.size(), 251u);
    EXPECT_EQ(&g, &MapLand::grid()); // built once
    EXPECT_DOUBLE_EQ(g[0][0], MapLand::height(20, 40));
    EXPECT_DOUBLE_EQ(g[200][250], MapLand::height(30, 48));
    EXPECT_NEAR(g[145][80], 559.6, 0.05);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const auto& row : g)
        for (double v : row) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    EXPECT_NEAR(low, 40.1, 0.05);
    EXPECT_NEAR(high, 559.6, 0.05);
}

TEST(MapLand, LevelsFeaturesAndLines) {
    EXPECT_EQ(MapLand::levels(), (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550}));
    QStringList ids;
    for (const MapFeature& f : MapLand::features())
        ids << f.id;
    EXPECT_EQ(ids.join(','), "trig,village,church,school,bridge,market");
    // The road crosses the river at the bridge.
    EXPECT_EQ(MapLand::roadLine()[2], MapLand::riverLine()[3]);
    EXPECT_EQ(MapLand::findFeature("bridge")->position, MapLand::roadLine()[2]);
    EXPECT_EQ(MapLand::findFeature("nowhere"), nullptr);
}

TEST(LineDistance, OnBeyondAndDegenerate) {
    const Polyline& river = MapLand::riverLine();
    EXPECT_DOUBLE_EQ(lineDistance(river, {25.2, 44.5}), 0);
    EXPECT_NEAR(lineDistance(river, {25.05, 43.4}), 0, 1e-9); // midway along a segment
    // Beyond the southern end the nearest point is the end itself.
    EXPECT_DOUBLE_EQ(lineDistance(river, {24.4, 38.4}), 1.0);
    EXPECT_DOUBLE_EQ(lineDistance({{0, 0}, {1, 0}}, {4, 4}), 5.0);
    EXPECT_EQ(lineDistance({}, {1, 1}), std::numeric_limits<double>::infinity());
    EXPECT_EQ(lineDistance({{1, 1}}, {1, 1}), std::numeric_limits<double>::infinity());
    // A zero-length segment is its point, not a division by zero.
    EXPECT_DOUBLE_EQ(segmentDistance({3, 4}, {0, 0}, {0, 0}), 5.0);
}

TEST(Landform, RangesOverTheirGrids) {
    const struct {
        const char* id;
        double low, high, tolerance;
    } rows[] = {
        {"cone", 100, 500, 1e-9},      {"ridge", 100, 460, 1e-9},   {"plateau", 100, 440, 1},
        {"spur", 100, 560, 1},         {"valley", 40, 500, 1},      {"escarpment", 100, 426, 1},
        {"col", 100, 463, 1},          {"uniform", 100, 480, 1e-9}, {"concave", 100, 480, 1e-9},
        {"convex", 100, 480, 1e-9},
    };
    ASSERT_EQ(Landform::all().size(), 10u);
    for (const auto& r : rows) {
        const Landform* l = Landform::find(r.id);
        ASSERT_NE(l, nullptr) << r.id;
        const HeightGrid& g = l->grid();
        ASSERT_EQ(g.size(), 121u);
        ASSERT_EQ(g[0].size(), 121u);
        EXPECT_EQ(&g, &l->grid());
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (const auto& row : g)
            for (double v : row) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        EXPECT_NEAR(low, r.low, r.tolerance) << r.id;
        EXPECT_NEAR(high, r.high, r.tolerance) << r.id;
    }
    // The cone's summit is exactly on the centre grid point.
    EXPECT_EQ(Landform::find("cone")->grid()[60][60], 500.0);
    // Columns are x, rows are y: the slopes rise northwards, along the rows.
    const HeightGrid& slope = Landform::find("uniform")->grid();
    EXPECT_DOUBLE_EQ(slope[120][0], 480);
    EXPECT_DOUBLE_EQ(slope[0][120], 100);
}

TEST(Landform, SideViewsFromTheEast) {
    QStringList fromEast;
    for (const Landform& l : Landform::all())
        if (l.fromEast)
            fromEast << l.id;
    EXPECT_EQ(fromEast.join(','), "ridge,uniform,concave,convex");
    EXPECT_TRUE(Landform::find("valley")->river);
}

} // namespace
} // namespace qb::map
