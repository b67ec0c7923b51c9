#pragma once

#include "quillbrook_desktop/screens/tools/bases/bases_model.h"

#include <QPointF>
#include <QRgb>
#include <QSizeF>

#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::bases {

namespace colours {
inline constexpr QRgb tool = 0xFF0369A1;
inline constexpr QRgb tint = 0xFFE0F2FE;
inline constexpr QRgb head = 0xFFF7F8FD;
inline constexpr QRgb carry = 0xFFB45309;
inline constexpr QRgb bad = 0xFFC01048;
inline constexpr QRgb right = 0xFF05603A;
inline constexpr QRgb face = 0xFFF0F9FF;
inline constexpr QRgb rim = 0xFF7DD3FC;
inline constexpr QRgb start = 0xFFFDE68A;
inline constexpr QRgb path = 0xFFF59E0B;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb slider = 0xFF1668FF;
} // namespace colours

// The modular clock: n numbers round a face, the count from a to the result
// (for + and −) and a hand on the result.
struct Clock {
    int n = 7;
    ModOp op = ModOp::Add;
    int a = 5, b = 4;
    bool operator==(const Clock&) const = default;
};

// The face's radius on a canvas of this size: half the shorter side less 34.
double clockRadius(const QSizeF& size);
// Where number i (fractional allowed) stands at a fraction k of the radius.
QPointF clockPoint(const QSizeF& size, int n, double i, double k = 1);
// The count's path: from a mod n, eight segments a step, clockwise for +,
// anticlockwise for −; a whole turn when b is a positive multiple of n;
// empty for b = 0 and for ×.
std::vector<QPointF> clockPath(const QSizeF& size, const Clock& clock);
// Draws nothing when the face has no room.
void paintClock(QPainter& painter, const QSizeF& size, const Clock& clock);

// The catalogue tile: 1011 in base 2 = 11 in base 10.
void drawBasesTile(ToolArtCanvas& canvas);

} // namespace qb::bases
