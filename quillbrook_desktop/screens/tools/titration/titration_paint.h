#pragma once

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/titration/titration_bench.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::titration {

namespace colours {
inline constexpr QRgb tool = 0xFF6D28D9;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb body = 0xFF3B4170;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb violet = 0xFF5B21B6;
inline constexpr QRgb green = 0xFF05603A;
inline constexpr QRgb red = 0xFFC01048;
} // namespace colours

// One line of drawing text (Lexend and its fallbacks) with its top-left
// corner at `at`, or its top-right corner there when `right`.
void drawBenchText(QPainter& painter, const QString& text, const QPointF& at, double size,
                   QColor colour = QColor::fromRgba(colours::ink), bool right = false, int weight = 500);

// The bench: the stand and burette with its 0 to 50 cm³ scale, the tap, the
// flask with its liquid, the flash where A lands, a stream or a drop, and
// the magnifier on the meniscus while a reading is taken. The stand, the
// scale and the flask are kept as pictures, and so is the magnifier for a
// reading, so a frame redraws only what moves. Nothing where H ≤ 236.
class BenchPainter {
public:
    void paint(QPainter& painter, const QSizeF& size, const BenchPicture& picture);
    int stillRenders() const { return back_.renders() + front_.renders(); }

private:
    CachedLayer back_, front_, magnifier_;
};

// The catalogue tile: a burette with its tap over a conical flask.
void drawTitrationTile(ToolArtCanvas& canvas);

} // namespace qb::titration
