#pragma once

#include <QColor>
#include <QRgb>

// The colours every screen shares (ARGB). Screens take these rather than
// choosing their own; subject colours come from SubjectLook.
namespace qb::palette {

inline constexpr QRgb ink = 0xFF0E1233;         // headings, strong text
inline constexpr QRgb body = 0xFF3B4170;        // body text
inline constexpr QRgb muted = 0xFF5F6690;       // muted text
inline constexpr QRgb hint = 0xFF8A90B0;        // hint text
inline constexpr QRgb primary = 0xFF1668FF;     // the one saturated blue
inline constexpr QRgb night = 0xFF0E1438;       // sidebar, hero panels, tooltips, snack bars
inline constexpr QRgb page = 0xFFF3F5FF;        // page background
inline constexpr QRgb cardBorder = 0xFFE3E7F7;  // card border
inline constexpr QRgb outline = 0xFFD7DCF0;     // input and outline border
inline constexpr QRgb white = 0xFFFFFFFF;

// The colour a fraction `t` of the way from `a` to `b`, alpha included: the
// in-between frames of colour animations.
inline QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace qb::palette
