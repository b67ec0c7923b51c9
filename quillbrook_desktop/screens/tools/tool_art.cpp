#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

void ToolArt::drawUnits(ToolArtCanvas& c) {
    c.fillRounded(QRectF(c.cx - 92, c.cy - 22, 70, 44), 10, c.ghost);
    c.fillRounded(QRectF(c.cx + 22, c.cy - 22, 70, 44), 10, c.ghost);
    c.text(QStringLiteral("1 km"), {c.cx - 80, c.cy - 10}, Qt::white, 16);
    c.text(QStringLiteral("1000 m"), {c.cx + 28, c.cy - 10}, Qt::white, 15);
    c.stroke({c.cx - 14, c.cy - 8}, {c.cx + 14, c.cy - 8}, c.goldLine);
    c.stroke({c.cx + 14, c.cy + 8}, {c.cx - 14, c.cy + 8}, c.goldLine);
}

void ToolArt::drawCalculator(ToolArtCanvas& c) {
    c.fillRounded(QRectF(c.cx - 38, c.cy - (c.h - 20) / 2, 76, c.h - 20), 10, c.ghost);
    c.fillRounded(QRectF(c.cx - 30, 18, 60, 22), 4, c.solid);
    c.text(QStringLiteral("sin 30 = 0.5"), {c.cx - 28, 22}, QColor::fromRgba(0xFF0E1438), 10);
    // The keys in the faint line's white.
    const QBrush key = c.faint.brush();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c.fillRounded(QRectF(c.cx - 30 + 16 * k, 48 + 15 * r, 12, 10), 2, k == 3 ? c.gold : key);
}

} // namespace qb
