#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

void drawBalancer(ToolArtCanvas& c) {
    const qreal beamY = 0.3 * c.h;
    c.stroke({c.cx, beamY}, {c.cx, c.h - 16}, c.line);
    c.stroke({c.cx - 24, c.h - 14}, {c.cx + 24, c.h - 14}, c.line);
    c.stroke({c.cx - 78, beamY}, {c.cx + 78, beamY}, c.line);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.gold);
    c.p.drawEllipse(QPointF(c.cx, beamY), 6, 6);

    QColor pan(Qt::white);
    pan.setAlphaF(0.85);
    QPen rim(Qt::white, 1.5);
    for (const int s : {-1, 1}) {
        const qreal a = c.cx + 70 * s;
        const qreal y = beamY + 40;
        c.stroke({a, beamY}, {a - 24, y}, c.faint);
        c.stroke({a, beamY}, {a + 24, y}, c.faint);
        QPainterPath path(QPointF(a - 30, y));
        path.quadTo(QPointF(a, y + 22), QPointF(a + 30, y));
        path.closeSubpath();
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(pan);
        c.p.drawPath(path);
        const QPointF atoms[] = {s > 0 ? QPointF(a - 8, y - 7) : QPointF(a - 11, y - 7),
                                 s > 0 ? QPointF(a + 7, y - 7) : QPointF(a + 3, y - 7),
                                 s > 0 ? QPointF(a, y - 19) : QPointF(a - 4, y - 19)};
        c.p.setPen(rim);
        for (int i = 0; i < 3; ++i) {
            c.p.setBrush(i == 2 ? c.gold : c.ghost);
            c.p.drawEllipse(atoms[i], 7, 7);
        }
    }
}

} // namespace qb
