#include "quillbrook_desktop/screens/tools/series/series_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::series {
namespace {

int labelled(const ApLayout& l) {
    int count = 0;
    for (const SeriesBar& bar : l.bars) count += bar.value.isEmpty() ? 0 : 1;
    return count;
}

TEST(ApDrawing, PairsOnlyPositiveProgressionsOfMoreThanOneTerm) {
    const ApLayout paired = apLayout({Frac(2), Frac(3)}, 10, 800, 500);
    ASSERT_TRUE(paired.drawn);
    EXPECT_TRUE(paired.pairing);
    EXPECT_EQ(paired.caption, QStringLiteral("Each pair makes 2 + 29 = 31; 10 of them make 310, twice the sum"));
    // Every stack reaches T1 + Tn, at the top of the scale.
    for (const SeriesBar& bar : paired.bars) EXPECT_NEAR(bar.stackTop, 54, 1e-9);
    EXPECT_NEAR(paired.zeroY, 500 - 44, 1e-9);
    EXPECT_EQ(labelled(paired), 10);
    EXPECT_TRUE(paired.bars.back().last);

    const ApLayout single = apLayout({Frac(2), Frac(3)}, 1, 800, 500);
    EXPECT_FALSE(single.pairing);
    EXPECT_EQ(single.caption, QStringLiteral("The terms: each one is the one before plus 3"));

    const ApLayout falling = apLayout({Frac(4), Frac(-5, 2)}, 5, 800, 500);
    EXPECT_FALSE(falling.pairing);
    EXPECT_EQ(falling.caption, QStringLiteral("The terms: each one is the one before minus 5/2"));
    EXPECT_EQ(falling.bars.back().value, showFrac(Frac(-6)));
    // A negative bar hangs below the zero line.
    EXPECT_GT(falling.bars.back().y1, falling.zeroY);
}

TEST(ApDrawing, LabelsEveryBarUpToFifteenThenOnlyTheEnds) {
    const ApLayout fifteen = apLayout({Frac(1), Frac(1)}, 15, 900, 500);
    EXPECT_EQ(labelled(fifteen), 15);
    const ApLayout sixteen = apLayout({Frac(1), Frac(1)}, 16, 900, 500);
    EXPECT_EQ(labelled(sixteen), 2);
    EXPECT_EQ(sixteen.bars.front().value, QStringLiteral("1"));
    EXPECT_EQ(sixteen.bars.back().value, QStringLiteral("16"));
    EXPECT_EQ(sixteen.bars.back().number, QStringLiteral("16"));
    EXPECT_TRUE(sixteen.bars.at(7).number.isEmpty());
}

TEST(ApDrawing, AllZeroTermsPairIntoZeroWithoutDividingByZero) {
    const ApLayout zero = apLayout({Frac(0), Frac(0)}, 4, 600, 400);
    ASSERT_TRUE(zero.drawn);
    EXPECT_TRUE(zero.pairing);
    EXPECT_EQ(zero.caption, QStringLiteral("Each pair makes 0 + 0 = 0; 4 of them make 0, twice the sum"));
    for (const SeriesBar& bar : zero.bars) {
        EXPECT_DOUBLE_EQ(bar.y0, bar.y1);
        EXPECT_TRUE(std::isfinite(bar.stackTop));
    }
}

TEST(GpDrawing, RunningSumsCreepToTheDashedSumToInfinity) {
    const GpLayout half = gpLayout({Frac(8), Frac(1, 2)}, 6, 800, 500);
    ASSERT_TRUE(half.drawn);
    ASSERT_TRUE(half.infinityY);
    EXPECT_EQ(half.infinityLabel, QStringLiteral("S∞ = 16"));
    EXPECT_NEAR(*half.infinityY, 54, 1e-9);  // S∞ is the top of the scale
    for (double y : half.sumY) EXPECT_GT(y, *half.infinityY);
    // Dashes 8 long every 14 from x = 50, the last cut at W − 30.
    ASSERT_FALSE(half.dashes.empty());
    EXPECT_EQ(half.dashes.front(), std::make_pair(50.0, 58.0));
    EXPECT_LE(half.dashes.back().second, 770);
    EXPECT_EQ(half.caption, QStringLiteral("a = 8, r = 1/2: each term is r times the one before"));

    const GpLayout alternating = gpLayout({Frac(4), Frac(-1, 2)}, 5, 800, 500);
    EXPECT_EQ(alternating.infinityLabel, QStringLiteral("S∞ = 8/3"));
    EXPECT_GT(alternating.bars.at(1).y1, alternating.zeroY);  // the negative second term

    const GpLayout growing = gpLayout({Frac(1), Frac(2)}, 7, 800, 500);
    EXPECT_FALSE(growing.infinityY);
    EXPECT_TRUE(growing.dashes.empty());
}

TEST(PascalDrawing, RowsToAtLeastSixWithRowNShadedAndEntryKHighlighted) {
    const PascalLayout three = pascalLayout(3, 1, 600, 500);
    ASSERT_TRUE(three.drawn);
    EXPECT_EQ(three.rows, 6);
    EXPECT_EQ(three.cells.size(), 28u);
    int onRow = 0, lit = 0;
    for (const PascalCell& cell : three.cells) {
        onRow += cell.onRow;
        if (cell.highlighted) {
            ++lit;
            EXPECT_EQ(cell.text, QStringLiteral("3"));
        }
        EXPECT_GT(cell.fontSize, 0);
        EXPECT_LE(cell.fontSize, 15);
    }
    EXPECT_EQ(onRow, 4);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(three.caption, QStringLiteral("Pascal's triangle: row 3 gives the coefficients of (1 + x)³"));

    const PascalLayout beyond = pascalLayout(3, 5, 600, 500);
    int shaded = 0;
    for (const PascalCell& cell : beyond.cells) {
        EXPECT_FALSE(cell.highlighted);
        shaded += cell.onRow;
    }
    EXPECT_EQ(shaded, 4);

    const PascalLayout ten = pascalLayout(10, 5, 600, 500);
    EXPECT_EQ(ten.rows, 10);
    EXPECT_EQ(ten.cells.back().text, QStringLiteral("1"));
}

TEST(SeriesDrawings, DrawNothingWithoutRoomAndStayFinite) {
    const std::pair<double, double> sizes[] = {{0, 0}, {1, 1}, {60, 40}, {200, 800}, {NAN, 300}, {-50, -50}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const ApLayout ap = apLayout({Frac(2), Frac(3)}, 30, w, h);
        const GpLayout gp = gpLayout({Frac(8), Frac(1, 2)}, 15, w, h);
        const PascalLayout pascal = pascalLayout(10, 3, w, h);
        for (const SeriesBar& bar : ap.bars)
            EXPECT_TRUE(std::isfinite(bar.x + bar.width + bar.y0 + bar.y1 + bar.stackTop) && bar.width >= 1);
        for (const SeriesBar& bar : gp.bars) EXPECT_TRUE(std::isfinite(bar.x + bar.y1) && bar.width >= 1);
        for (const PascalCell& cell : pascal.cells)
            EXPECT_TRUE(std::isfinite(cell.x + cell.y) && cell.radius > 0 && cell.fontSize > 0);
        if (!(w > 100 && h > 100)) {
            EXPECT_FALSE(ap.drawn);
            EXPECT_FALSE(gp.drawn);
            EXPECT_FALSE(pascal.drawn);
        }
    }
    EXPECT_FALSE(apLayout({Frac(1), Frac(1)}, 0, 800, 500).drawn);
}

} // namespace
} // namespace qb::series
