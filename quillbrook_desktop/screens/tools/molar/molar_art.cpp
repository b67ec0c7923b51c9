#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

namespace qb {

void drawMolar(ToolArtCanvas& c) {
    const QPointF centre(c.cx - 55, c.cy);
    const QPointF ends[] = {{c.cx - 25, c.cy - 22}, {c.cx - 25, c.cy + 22}, {c.cx - 85, c.cy}};
    for (const QPointF& end : ends) c.stroke(centre, end, c.line);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.solid);
    c.p.drawEllipse(centre, 15, 15);
    QColor pale(Qt::white);
    pale.setAlphaF(0.7);
    c.p.setBrush(pale);
    for (const QPointF& end : ends) c.p.drawEllipse(end, 9, 9);
    c.text(QString::fromUtf8("n = m ÷ M"), QPointF(c.cx - 5, c.cy - 22), Qt::white, 16);
    c.text(QString::fromUtf8("6.02 × 10²³"), QPointF(c.cx - 5, c.cy + 6), QColor::fromRgba(0xFFFFD27A), 13);
}

} // namespace qb
