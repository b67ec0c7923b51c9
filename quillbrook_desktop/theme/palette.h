#pragma once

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

} // namespace qb::palette
