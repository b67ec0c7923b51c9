#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TextRow {
    double x;
    const char* text;
};

TEST(ThreeFigures, KeepsThreeSignificantFiguresWithTheirZeros) {
    const TextRow rows[] = {
        {0.4, "0.400"}, {0.025, "0.0250"}, {40, "40.0"}, {106, "106"}, {1250, "1250"},
        {0, "0"},       {2, "2.00"},       {12.72, "12.7"}, {286, "286"}, {0.000123456, "0.000123"},
        {-2.5, "-2.50"},  // the ASCII hyphen-minus
        {-0.0, "0"},
        {0.0995, "0.0995"},
    };
    for (const auto& row : rows) EXPECT_EQ(threeFigures(row.x), QString::fromUtf8(row.text)) << row.x;
    EXPECT_EQ(threeFigures(kNaN), QStringLiteral("\u2014"));
}

TEST(G3, WholeNumbersPlainlyOthersToThreeFiguresOrOnePlaceWhenLarge) {
    struct Row {
        double x;
        const char* text;
    };
    const Row rows[] = {
        {112.5, "113"},        {0.3333, "0.333"},   {290, "290"},     {15.263, "15.3"},
        {-2, "\u22122"},      {2.0000000001, "2"}, {1234.5, "1234.5"}, {1.5e-7, "0.0"},
        {999.6, "999.6"},      {1000, "1000"},      {-0.0049999, "\u22120.005"}, {2.5, "2.5"},
        {1.0000005e-6, "0.000001"}, {0.1, "0.1"},  {-1e-12, "0"},      {56.25, "56.3"},
    };
    for (const auto& row : rows) EXPECT_EQ(g3(row.x), QString::fromUtf8(row.text)) << row.x;
    EXPECT_EQ(g3(kNaN), QStringLiteral("\u2014"));
}

TEST(PlacesText, FixedTextWithItsTrailingZerosKept) {
    struct Row {
        double x;
        int places;
        const char* text;
    };
    const Row rows[] = {
        {30, 1, "30.0"},
        {0.2, 2, "0.20"},
        {5, 0, "5"},
        {-2.5, 2, "\u22122.50"},
        {-0.04, 1, "0.0"},  // a negative that rounds to zero has no sign
        // Ties round the scaled value: 932.55 × 10 is 9325.5 in binary, so
        // "932.6" although 932.55 itself lies just below the tie.
        {932.55, 1, "932.6"},
        {1.25, 1, "1.3"},
    };
    for (const auto& row : rows) EXPECT_EQ(placesText(row.x, row.places), QString::fromUtf8(row.text)) << row.x;
    EXPECT_EQ(placesText(kNaN, 2), QStringLiteral("\u2014"));
}

TEST(SafeClamp, TheLowerBoundWinsWhenTheBoundsCrossAndNaNGivesIt) {
    EXPECT_EQ(safeClamp(5, 0, 10), 5);
    EXPECT_EQ(safeClamp(-1, 0, 10), 0);
    EXPECT_EQ(safeClamp(11, 0, 10), 10);
    EXPECT_EQ(safeClamp(5, 10, 0), 10);   // crossed: lo
    EXPECT_EQ(safeClamp(-5, 10, 0), 10);
    EXPECT_EQ(safeClamp(kNaN, 2, 8), 2);
    EXPECT_EQ(safeClamp(kNaN, 8, 2), 8);
}

} // namespace
} // namespace qb
