#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::map {
namespace {

// Where a piece's end lies, by the edge it crosses on the unit cell.
QString edgeOf(QPointF p) {
    if (p.y() == 0) return "T";
    if (p.x() == 1) return "R";
    if (p.y() == 1) return "B";
    if (p.x() == 0) return "L";
    return "?";
}

QString piecesText(const ContourPieces& pieces) {
    QStringList out;
    for (const ContourPiece& piece : pieces)
        out << edgeOf(piece.start) + ">" + edgeOf(piece.end);
    return out.join(' ');
}

TEST(ContourPieces, EverySixteenCellCase) {
    // Corners a (top-left), b, c, d of one cell; a set bit is above the level.
    const char* expected[16] = {
        "",          "L>T",  "T>R", "L>R", "B>R", "T>R L>B", "T>B", "L>B",
        "L>B",       "T>B",  "L>T B>R", "B>R", "L>R", "T>R", "L>T", "",
    };
    for (int sum = 0; sum < 16; ++sum) {
        const auto v = [sum](int bit) { return (sum & bit) ? 1.0 : 0.0; };
        const HeightGrid grid{{v(1), v(2)}, {v(8), v(4)}};
        // The mean is 0.5 in the saddles: at the level counts as above.
        EXPECT_EQ(piecesText(contourPieces(grid, 0.5)), expected[sum]) << sum;
    }
}

TEST(ContourPieces, SaddlesFollowTheMean) {
    // a and c above: joined through a high centre, parted by a low one.
    EXPECT_EQ(piecesText(contourPieces({{1, 0}, {0, 1}}, 0.5)), "T>R L>B");
    EXPECT_EQ(piecesText(contourPieces({{0.6, 0}, {0, 0.6}}, 0.5)), "L>T B>R");
    // b and d above.
    EXPECT_EQ(piecesText(contourPieces({{0, 1}, {1, 0}}, 0.5)), "L>T B>R");
    EXPECT_EQ(piecesText(contourPieces({{0, 0.6}, {0.6, 0}}, 0.5)), "T>R L>B");
}

TEST(ContourPieces, CrossingsInterpolatedAndCellsInOrder) {
    // Two cells in a row; the level crosses at a quarter of each top edge.
    const ContourPieces pieces = contourPieces({{0, 4, 0}, {0, 4, 0}}, 1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].start, QPointF(0.25, 0));
    EXPECT_EQ(pieces[0].end, QPointF(0.25, 1));
    EXPECT_EQ(pieces[1].start, QPointF(1.75, 0));
    EXPECT_TRUE(contourPieces({}, 1).empty());
    EXPECT_TRUE(contourPieces({{1, 2, 3}}, 1).empty());
}

TEST(ContourPieces, ExactGridValueGivesZeroLengthPieces) {
    const ContourPieces& top = Landform::find("cone")->contour(500);
    ASSERT_FALSE(top.empty());
    for (const ContourPiece& piece : top) {
        EXPECT_EQ(piece.start, QPointF(0.5, 0.5));
        EXPECT_EQ(piece.end, QPointF(0.5, 0.5));
    }
    EXPECT_EQ(&top, &Landform::find("cone")->contour(500)); // cached
}

TEST(MapContours, NoSixHundredAndASmallRingAtFiveHundredFifty) {
    EXPECT_TRUE(MapLand::contour(600).empty());
    const ContourPieces& ring = MapLand::contour(550);
    ASSERT_GE(ring.size(), 4u);
    for (const ContourPiece& piece : ring)
        for (QPointF p : {piece.start, piece.end})
            EXPECT_LT(std::hypot(p.x() - 23.2, p.y() - 45.8), 0.1);
    // Closed: both ends of every piece meet another piece.
    const auto near = [](QPointF p, QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()) < 1e-9; };
    for (std::size_t k = 0; k < ring.size(); ++k)
        for (QPointF end : {ring[k].start, ring[k].end}) {
            bool joined = false;
            for (std::size_t o = 0; o < ring.size(); ++o)
                joined = joined || (o != k && (near(ring[o].start, end) || near(ring[o].end, end)));
            EXPECT_TRUE(joined);
        }
    EXPECT_EQ(&ring, &MapLand::contour(550));
}

TEST(MapSection, TheFourSections) {
    const struct {
        const char* id;
        double length;
        std::size_t crossings;
        double blockedAt; // < 0: clear
        int heightA, heightB, oneIn;
    } rows[] = {
        {"hill", 4.4, 17, 0.5, 180, 111, 64},
        {"valley", 3.3, 5, -1, 240, 169, 46},
        {"scarp", 3.6, 6, 0.5025, 151, 362, 17},
        {"road", 7.3498, 7, 0.8975, 138, 363, 33},
    };
    for (const auto& r : rows) {
        const MapSection* s = MapSection::find(r.id);
        ASSERT_NE(s, nullptr) << r.id;
        EXPECT_NEAR(s->length(), r.length, 5e-5) << r.id;
        EXPECT_EQ(s->crossings().size(), r.crossings) << r.id;
        if (r.blockedAt < 0)
            EXPECT_FALSE(s->blockedAt().has_value()) << r.id;
        else
            EXPECT_DOUBLE_EQ(s->blockedAt().value_or(-1), r.blockedAt) << r.id;
        EXPECT_EQ(s->heightA(), r.heightA) << r.id;
        EXPECT_EQ(s->heightB(), r.heightB) << r.id;
        EXPECT_EQ(s->oneIn(), r.oneIn) << r.id;
    }
}

QString levelsOf(const MapSection& s) {
    QStringList out;
    double lastT = -1;
    for (const SectionCrossing& c : s.crossings()) {
        EXPECT_GT(c.t, lastT);
        lastT = c.t;
        EXPECT_NEAR(s.heightAt(c.t), c.level, 2.0);
        out << QString::number(c.level);
    }
    return out.join(' ');
}

TEST(MapSection, CrossingLevelsInOrder) {
    EXPECT_EQ(levelsOf(*MapSection::find("hill")),
              "200 250 300 350 400 450 500 550 550 500 450 400 350 300 250 200 150");
    EXPECT_EQ(levelsOf(*MapSection::find("valley")), "200 150 100 100 150");
    EXPECT_EQ(levelsOf(*MapSection::find("scarp")).count("400"), 2);
    EXPECT_EQ(levelsOf(*MapSection::find("road")), "100 100 150 200 250 300 350");
}

TEST(MapTexts, KilometresScalesAndReferences) {
    const struct {
        double km;
        const char* text;
    } km[] = {{3.7, "3.7"}, {10, "10"}, {0.5, "0.5"}, {0, "0"}, {1.9996, "2"}, {1.25, "1.25"}, {7.3498, "7.35"}};
    for (const auto& r : km)
        EXPECT_EQ(mapKm(r.km), r.text) << r.km;
    const struct {
        long long n;
        const char* text;
    } scales[] = {{500, "500"}, {10000, "10 000"}, {50000, "50 000"}, {250000, "250 000"}, {1000000, "1 000 000"}, {7, "7"}};
    for (const auto& r : scales)
        EXPECT_EQ(mapScaleText(r.n), r.text) << r.n;
    EXPECT_EQ(MapFeature::gridReference({23.2, 45.8}), "232458");
    EXPECT_EQ(MapFeature::gridReference({24.0, 41.6}), "240416");
    EXPECT_EQ(MapFeature::gridReference({23.25, 45.85}), "233459"); // halves away from zero
    EXPECT_EQ(MapLand::findFeature("trig")->four(), "2345");
    EXPECT_EQ(MapLand::findFeature("school")->six(), "240416");
}

TEST(MapTexts, WhatIsAt) {
    EXPECT_EQ(MapLand::whatIsAt({23.2, 45.8}), "The trigonometrical station");
    EXPECT_EQ(MapLand::whatIsAt({23.3, 45.8}), "The trigonometrical station");
    EXPECT_NE(MapLand::whatIsAt({23.3, 45.9}), "The trigonometrical station");
    EXPECT_EQ(MapLand::whatIsAt({24.9, 42.3}), "The bridge"); // on river and road too
    EXPECT_EQ(MapLand::whatIsAt({25.2, 44.5}), "The river");
    EXPECT_EQ(MapLand::whatIsAt({26.4, 42.8}), "The road");
    EXPECT_EQ(MapLand::whatIsAt({21, 47}), "Open land");
}

} // namespace
} // namespace qb::map
