#pragma once

#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::electrolysis {

// The tool's colours.
namespace colours {
inline constexpr QRgb tool = 0xFF7C2D12;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb body = 0xFF3B4170;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb cathode = 0xFF1D4ED8;
inline constexpr QRgb anode = 0xFFB91C1C;
} // namespace colours

// One line of bold drawing text (Lexend and its fallbacks) centred both ways
// on `centre`.
void drawCentredText(QPainter& painter, const QString& text, const QPointF& centre, double size,
                     QColor colour = QColor::fromRgba(colours::ink));

// The cell drawing: the beaker and electrolyte, the electrodes and any
// deposit, the circuit, and, while the current is on, ions drifting to
// their electrodes and bubbles rising where a gas forms; t is the cell's
// clock in seconds. Its still parts are kept as a picture between frames.
// Nothing under 160 × 120.
class CellPainter {
public:
    void paint(QPainter& painter, const QSizeF& size, const Cell& cell, bool currentOn, double t);
    int stillRenders() const { return still_.renders(); }

private:
    const QImage& ion(bool positive, qreal dpr);

    CachedLayer still_;
    QImage plus_, minus_;
};

// The catalogue tile: a beaker with two electrodes and gold bubbles.
void drawElectrolysisTile(ToolArtCanvas& canvas);

} // namespace qb::electrolysis
