#include "quillbrook_desktop/theme/color_scheme.h"

#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

TEST(TonalPalette, tonesRunFromBlackToWhiteByLightness) {
    for (QRgb seed : {palette::primary, QRgb(0xFFE8590C), QRgb(0xFF079455), QRgb(0xFF475467)}) {
        const TonalPalette p = TonalPalette::of(seed);
        EXPECT_EQ(p.tone(0), 0xFF000000u);
        EXPECT_EQ(p.tone(100), 0xFFFFFFFFu);
        double last = -1;
        for (int t : {10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99}) {
            const double l = lstar(p.tone(t));
            EXPECT_NEAR(l, t, 0.75) << "tone " << t << " of " << std::hex << seed;
            EXPECT_GT(l, last);
            last = l;
        }
    }
}

TEST(TonalPalette, keepsTheSeedsHue) {
    const TonalPalette blue = TonalPalette::of(palette::primary);
    const TonalPalette light = TonalPalette::of(blue.tone(80));
    EXPECT_NEAR(light.hue, blue.hue, 3.0);
    // The seed itself lies on its own palette at its own lightness.
    const QRgb again = blue.tone(lstar(palette::primary));
    EXPECT_NEAR(qRed(again), qRed(palette::primary), 2);
    EXPECT_NEAR(qGreen(again), qGreen(palette::primary), 2);
    EXPECT_NEAR(qBlue(again), qBlue(palette::primary), 2);
}

TEST(ColorScheme, deskThemeGeneratesFromPrimaryBlueWithTheFixedColoursOnTop) {
    const ColorScheme c = deskTheme().colors;
    EXPECT_EQ(c.primary, palette::primary);
    EXPECT_EQ(c.surfaceTint, palette::primary);
    EXPECT_EQ(c.surface, palette::white);
    EXPECT_EQ(c.onSurface, palette::ink);
    EXPECT_EQ(c.onPrimary, 0xFFFFFFFFu);
    EXPECT_NEAR(lstar(c.primaryContainer), 90, 0.75);
    EXPECT_NEAR(lstar(c.onPrimaryContainer), 10, 0.75);
    EXPECT_NEAR(lstar(c.outline), 50, 0.75);
    // Derived roles stay in the seed's family: a blue container, a greyish
    // outline.
    EXPECT_GT(qBlue(c.primaryContainer), qRed(c.primaryContainer));
    const TonalPalette outline = TonalPalette::of(c.outline);
    EXPECT_LT(outline.chroma, 10);
    EXPECT_NE(c.tertiary, c.secondary);
}

} // namespace
} // namespace qb
