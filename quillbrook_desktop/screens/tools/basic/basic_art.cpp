#include "quillbrook_desktop/screens/tools/basic/basic_art.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

namespace qb {

void drawBasicTile(ToolArtCanvas& c) {
    c.fillRounded(QRectF(c.cx - 88, 16, 176, c.h - 32), 10, QBrush(QColor(0, 0, 0, 64)));
    const QColor white(Qt::white);
    c.text(QStringLiteral("10 FOR I = 1 TO 3"), {c.cx - 76, 28}, white, 12);
    c.text(QStringLiteral("20 PRINT I * I;"), {c.cx - 76, 48}, white, 12);
    c.text(QStringLiteral("30 NEXT I"), {c.cx - 76, 68}, white, 12);
    const QColor amber = QColor::fromRgba(0xFFFFD27A);
    c.text(QStringLiteral(" 1  4  9"), {c.cx - 76, 92}, amber, 13);
    c.p.fillRect(QRectF(c.cx - 10, 94, 8, 14), amber);
}

} // namespace qb
