#pragma once

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/trig/trig_model.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::trig {

// The colours of the tool's drawings and columns.
namespace colours {
inline constexpr QRgb tool = 0xFF7E22CE;    // purple: the hypotenuse, tangent, found values
inline constexpr QRgb red = 0xFFDC2626;     // the opposite, sine
inline constexpr QRgb blue = 0xFF2563EB;    // the adjacent, cosine
inline constexpr QRgb slider = 0xFF1668FF;  // the known length's slider
inline constexpr QRgb amber = 0xFFB45309;   // angles
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb dark = 0xFF0E1233;    // given values in the rules mode
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb pale = 0xFFE3E7F7;
inline constexpr QRgb shade = 0xFFDCFCE7;   // θ's quadrant
inline constexpr QRgb green = 0xFF047857;   // θ's quadrant letter
inline constexpr QRgb fill = 0xFFF3E8FF;    // a solved triangle
} // namespace colours

// Dashes 8 px long starting every 14 px from `a` towards `b` with the
// painter's pen; the last stops at `b`.
void dashed(QPainter& p, const QPointF& a, const QPointF& b);
// A text laid out for the drawings: its lines centred, Lexend (bold unless
// asked), each line 1.25 × the size high.
struct TrigLabel {
    std::vector<LabelPainter> lines;
    double size = 0;
    double width = 0;
    double height = 0;

    void paint(QPainter& p, const QPointF& topLeft) const;
};
TrigLabel tp(const QString& text, const QColor& colour, double size, int weight = 700);

// Paints a laid-out text by a point: its left edge there for dx > 0.35, its
// right edge for dx < −0.35, else centred; likewise its top, bottom or
// middle by dy.
void place(QPainter& p, const TrigLabel& text, const QPointF& at, const QPointF& direction);
// A standing figure 36.5 px tall, feet at `feet`.
void person(QPainter& p, const QPointF& feet);

// The ratios mode: the picture's scene, then the triangle with its sides,
// right-angle mark, θ and labels, scaled into the canvas. Nothing without
// room.
void paintRight(QPainter& p, const QSizeF& size, const RightTriangle& triangle, Scene scene);
// The rules mode: the triangle to scale with its angles, arcs and sides,
// given in ink and found in purple; or the message that there is none.
void paintAny(QPainter& p, const QSizeF& size, const SolvedTriangle& triangle);
// The any-angle mode: the unit circle with P, its legs and angles, and the
// sine and cosine graphs with θ marked. The graphs' still parts are kept in
// `still` when given.
void paintCircle(QPainter& p, const CircleLayout& layout, const AngleReading& reading, CachedLayer* still = nullptr);

// The catalogue tile: a right-angled triangle with its angle, beside one
// period of a sine curve.
void drawTrigTile(ToolArtCanvas& canvas);

} // namespace qb::trig
