#include "quillbrook_desktop/theme/color_scheme.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

// sRGB <-> CIE XYZ (D65) <-> CIE L*a*b*.
constexpr double kWhite[3] = {95.047, 100.0, 108.883};

double linearised(int channel) {
    const double c = channel / 255.0;
    return 100.0 * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

double delinearised(double linear) {
    const double c = linear / 100.0;
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double labF(double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labInvF(double ft) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    return ft3 > e ? ft3 : (116.0 * ft - 16.0) / k;
}

std::array<double, 3> labOf(QRgb color) {
    const double r = linearised(qRed(color)), g = linearised(qGreen(color)), b = linearised(qBlue(color));
    const double x = 0.41233895 * r + 0.35762064 * g + 0.18051042 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.01932141 * r + 0.11916382 * g + 0.95034478 * b;
    const double fx = labF(x / kWhite[0]), fy = labF(y / kWhite[1]), fz = labF(z / kWhite[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// The linear sRGB (0..100) of a Lab colour; in gamut when every channel is
// within 0..100.
std::array<double, 3> linearOf(double l, double a, double bb) {
    const double fy = (l + 16.0) / 116.0;
    const double fx = a / 500.0 + fy;
    const double fz = fy - bb / 200.0;
    const double x = labInvF(fx) * kWhite[0], y = labInvF(fy) * kWhite[1], z = labInvF(fz) * kWhite[2];
    return {3.2413774792388685 * x - 1.5376652402851851 * y - 0.49885366846268053 * z,
            -0.9691452513005321 * x + 1.8758853451067872 * y + 0.04156585616912061 * z,
            0.05562093689691305 * x - 0.20395524564742123 * y + 1.0571799111220335 * z};
}

bool inGamut(const std::array<double, 3>& linear) {
    constexpr double eps = 1e-7;
    return std::all_of(linear.begin(), linear.end(), [](double c) { return c >= -eps && c <= 100.0 + eps; });
}

QRgb rgbOf(const std::array<double, 3>& linear) {
    const auto channel = [](double v) { return std::clamp(int(std::lround(delinearised(v) * 255.0)), 0, 255); };
    return qRgb(channel(linear[0]), channel(linear[1]), channel(linear[2]));
}

QRgb withAlpha(QRgb c, int alpha) { return qRgba(qRed(c), qGreen(c), qBlue(c), alpha); }

} // namespace

double lstar(QRgb color) { return labOf(color)[0]; }

TonalPalette TonalPalette::of(QRgb color) {
    const auto [l, a, b] = labOf(color);
    double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
    if (hue < 0) hue += 360.0;
    return {hue, std::hypot(a, b)};
}

QRgb TonalPalette::tone(double t) const {
    if (t <= 0) return 0xFF000000;
    if (t >= 100) return 0xFFFFFFFF;
    const double h = hue * std::numbers::pi / 180.0;
    const auto at = [&](double c) { return linearOf(t, c * std::cos(h), c * std::sin(h)); };
    if (inGamut(at(chroma))) return rgbOf(at(chroma));
    // The most chroma the screen can show at this tone and hue.
    double lo = 0, hi = chroma;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (inGamut(at(mid)) ? lo : hi) = mid;
    }
    return rgbOf(at(lo));
}

ColorScheme ColorScheme::fromSeed(QRgb seed) {
    const TonalPalette source = TonalPalette::of(seed);
    const TonalPalette p{source.hue, std::max(source.chroma, 48.0)};
    const TonalPalette s{source.hue, 16.0};
    const TonalPalette t{std::fmod(source.hue + 60.0, 360.0), 24.0};
    const TonalPalette n{source.hue, 4.0};
    const TonalPalette nv{source.hue, 8.0};
    const TonalPalette e = TonalPalette::of(0xFFB3261E);

    ColorScheme c{};
    c.primary = p.tone(40), c.onPrimary = p.tone(100), c.primaryContainer = p.tone(90), c.onPrimaryContainer = p.tone(10);
    c.secondary = s.tone(40), c.onSecondary = s.tone(100), c.secondaryContainer = s.tone(90),
    c.onSecondaryContainer = s.tone(10);
    c.tertiary = t.tone(40), c.onTertiary = t.tone(100), c.tertiaryContainer = t.tone(90),
    c.onTertiaryContainer = t.tone(10);
    c.error = e.tone(40), c.onError = e.tone(100), c.errorContainer = e.tone(90), c.onErrorContainer = e.tone(10);
    c.background = n.tone(99), c.onBackground = n.tone(10);
    c.surface = n.tone(99), c.onSurface = n.tone(10);
    c.surfaceVariant = nv.tone(90), c.onSurfaceVariant = nv.tone(30);
    c.outline = nv.tone(50), c.outlineVariant = nv.tone(80);
    c.shadow = withAlpha(0, 255), c.scrim = withAlpha(0, 255);
    c.inverseSurface = n.tone(20), c.onInverseSurface = n.tone(95), c.inversePrimary = p.tone(80);
    c.surfaceTint = c.primary;
    return c;
}

} // namespace qb
