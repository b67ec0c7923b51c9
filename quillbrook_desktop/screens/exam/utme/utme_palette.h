#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QRgb>

// The colours and text sizes the UTME screens share (inside their sources
// only).
namespace qb::utme {

inline constexpr QRgb kBlue = 0xFF1668FF;
inline constexpr QRgb kGreen = 0xFF0E9F5D;
inline constexpr QRgb kPurple = 0xFF7A5AF8;
inline constexpr QRgb kOrange = 0xFFFF9F0A;
inline constexpr QRgb kRunningOrange = 0xFFFF9500;
inline constexpr QRgb kNoticeRed = 0xFFD92D20;
inline constexpr QRgb kWrongRed = 0xFFF04438;
inline constexpr QRgb kGold = 0xFFF5B700;
inline constexpr QRgb kGreyBlue = 0xFF667094;
inline constexpr QRgb kCyan = 0xFF19C2FF;
inline constexpr QRgb kViolet = 0xFF7A5AF8;
inline constexpr QRgb kYellow = 0xFFFFC53D;

inline TextStyle sized(TextStyle style, double size, int weight) {
    style.size = size;
    style.weight = weight;
    return style;
}

} // namespace qb::utme
