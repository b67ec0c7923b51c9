#include "quillbrook_desktop/screens/tools/accounting/accounting_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace qb::accounting {

void drawAccountingTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = c.cx, h = c.h;
    const QColor gold = QColor::fromRgba(0xFFFFD27A);

    c.text(QStringLiteral("Cash account"), QPointF(cx - 44, 12), Qt::white, 13);
    c.stroke(QPointF(cx - 80, 34), QPointF(cx + 80, 34), c.line);
    c.stroke(QPointF(cx, 34), QPointF(cx, h - 16), c.line);

    static constexpr qreal kRows[] = {46, 66, 86};
    static constexpr qreal kDebitLengths[] = {56, 46, 36};
    static constexpr qreal kCreditLengths[] = {40, 48, 56};
    for (int i = 0; i < 3; ++i) {
        c.fillRounded(QRectF(cx - 72, kRows[i], kDebitLengths[i], 8), 3, i == 0 ? QBrush(gold) : c.ghost);
        c.fillRounded(QRectF(cx + 12, kRows[i], kCreditLengths[i], 8), 3, c.ghost);
    }
    c.text(QStringLiteral("Dr"), QPointF(cx - 80, h - 34), gold, 12);
    c.text(QStringLiteral("Cr"), QPointF(cx + 64, h - 34), gold, 12);
    p.restore();
}

} // namespace qb::accounting
