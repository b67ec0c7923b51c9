#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_art.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

namespace qb::spreadsheet {

void drawSpreadsheetTile(ToolArtCanvas& c) {
    const qreal cellHeight = (c.h - 44) / 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const QRectF cell(c.cx - 76 + 38 * j, 30 + i * cellHeight, 38, cellHeight);
            c.p.fillRect(cell, i == 2 && j == 3 ? c.gold : c.ghost);
            c.p.setPen(c.faint);
            c.p.setBrush(Qt::NoBrush);
            c.p.drawRect(cell);
        }
    QPen bar = c.line;
    bar.setWidthF(3);
    bar.setCapStyle(Qt::RoundCap);
    c.stroke({c.cx - 76, 16}, {c.cx + 20, 16}, bar);
}

} // namespace qb::spreadsheet
