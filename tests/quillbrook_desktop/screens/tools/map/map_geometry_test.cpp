#include "quillbrook_desktop/screens/tools/map/map_geometry.h"

#include <gtest/gtest.h>

namespace qb::map {
namespace {

TEST(MapGeometry, MapRectangleFitsTheCanvas) {
    const struct {
        double w, h;
        bool section;
        double scale, left, bottom;
    } rows[] = {
        {1280, 800, false, 96.75, 166.25, 778},  // height decides; centred across
        {1280, 800, true, 54.75, 376.25, 442},   // the top 58 % only
        {600, 2000, false, 56, 30, 452},         // width decides; keeps to the top
    };
    for (const auto& r : rows) {
        const MapFrame f = mapFrame(r.w, r.h, r.section);
        ASSERT_TRUE(f.drawable());
        EXPECT_DOUBLE_EQ(f.scale, r.scale);
        EXPECT_DOUBLE_EQ(f.rect.left(), r.left);
        EXPECT_DOUBLE_EQ(f.rect.top(), 4);
        EXPECT_DOUBLE_EQ(f.rect.bottom(), r.bottom);
        EXPECT_DOUBLE_EQ(f.rect.width(), 10 * r.scale);
        // South-west corner bottom left, north-east corner top right.
        EXPECT_EQ(f.toCanvas({20, 40}), f.rect.bottomLeft());
        EXPECT_EQ(f.toCanvas({30, 48}), f.rect.topRight());
        EXPECT_EQ(f.toCanvas({25, 44}), f.rect.center());
    }
    for (double side : {0.0, 1.0, 30.0})
        EXPECT_FALSE(mapFrame(side, side, true).drawable()) << side;
    EXPECT_TRUE(mapFrame(60, 40, false).drawable());
    EXPECT_FALSE(mapFrame(60, 40, true).drawable()); // 58 % of 40 px holds no map
}

TEST(MapGeometry, GridSquareLiesNorthEastOfALine) {
    EXPECT_EQ(gridSquareOf({23.0, 45.0}), QRectF(23, 45, 1, 1));
    EXPECT_EQ(gridSquareOf({23.99, 45.5}), QRectF(23, 45, 1, 1));
}

TEST(MapGeometry, ProfileAndVerticalExaggeration) {
    const QRectF r = profileRect(1280, 800);
    EXPECT_EQ(r, QRectF(QPointF(44, 472), QPointF(1268, 778)));
    EXPECT_EQ(profilePoint(r, 0, 0), r.bottomLeft());
    EXPECT_EQ(profilePoint(r, 1, 600), r.topRight());
    const struct {
        double w, h, km;
        int times;
    } rows[] = {
        {1000, 600, 10, 10}, {1224, 306, 4.4, 2}, {1224, 306, 7.3498, 3},
        {0, 300, 4, 0},      {100, -5, 4, 0},     {100, 300, 0, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(verticalExaggeration(row.w, row.h, row.km), row.times) << row.w << " " << row.h << " " << row.km;
}

TEST(MapGeometry, ReliefSquareAndDrawnCentimetre) {
    EXPECT_DOUBLE_EQ(reliefSide(1280, 800), 577.76);
    EXPECT_DOUBLE_EQ(reliefSide(2000, 500), 460);
    EXPECT_LE(reliefSide(10, 10), 0);
    EXPECT_EQ(reliefPoint(100, {0, 0}), QPointF(0, 132));
    EXPECT_EQ(reliefPoint(100, {1, 1}), QPointF(100, 32));
    // 48 + 20.5 × 34 = 745: wider canvases keep 34 px.
    EXPECT_DOUBLE_EQ(drawnCentimetre(745), 34);
    EXPECT_DOUBLE_EQ(drawnCentimetre(1280), 34);
    EXPECT_DOUBLE_EQ(drawnCentimetre(458), 20);
    EXPECT_LE(drawnCentimetre(48), 0);
    EXPECT_LE(drawnCentimetre(0), 0);
}

} // namespace
} // namespace qb::map
