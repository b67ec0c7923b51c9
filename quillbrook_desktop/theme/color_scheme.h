#pragma once

#include <QRgb>

namespace qb {

// A family of colours of one hue and chroma at every tone (0 black to 100
// white). Tone is CIE L* lightness; hue and chroma are CIE LCh(ab). A colour
// the screen cannot show at the asked chroma gets the most chroma it can at
// that tone and hue.
struct TonalPalette {
    double hue = 0;
    double chroma = 0;

    static TonalPalette of(QRgb color);
    QRgb tone(double t) const;
};

// The colour roles of a light scheme, each derived from a seed colour by
// fixed tones of five tonal palettes (primary, secondary, tertiary, neutral,
// neutral variant) and an error palette, as Material 3 does.
struct ColorScheme {
    QRgb primary, onPrimary, primaryContainer, onPrimaryContainer;
    QRgb secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QRgb tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QRgb error, onError, errorContainer, onErrorContainer;
    QRgb background, onBackground;
    QRgb surface, onSurface, surfaceVariant, onSurfaceVariant;
    QRgb outline, outlineVariant, shadow, scrim;
    QRgb inverseSurface, onInverseSurface, inversePrimary, surfaceTint;

    static ColorScheme fromSeed(QRgb seed);
};

// CIE L* of an sRGB colour (0..100).
double lstar(QRgb color);

} // namespace qb
