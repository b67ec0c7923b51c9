#include "quillbrook_desktop/screens/tools/forces/forces_art.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <cmath>

namespace qb {

namespace {

// A filled head with its apex at `tip`, its base 14 px back towards `from`
// and 7 px to each side.
void head(QPainter& p, QPointF from, QPointF tip, const QBrush& brush) {
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1) return;
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPointF base = tip - u * 14;
    const QPointF corners[] = {tip, base + n * 7, base - n * 7};
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(corners, 3);
}

} // namespace

void drawForcesTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const QPointF o(c.cx - 74, c.h - 20), a(c.cx + 34, c.h - 20), b(c.cx - 34, 20), r(c.cx + 74, 20);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(c.faint);
    p.drawLine(a, r);
    p.drawLine(b, r);
    p.setPen(c.line);
    p.drawLine(o, a);
    p.drawLine(o, b);
    QPen resultant = c.goldLine;
    resultant.setWidthF(4);
    p.setPen(resultant);
    p.drawLine(o, r);
    head(p, o, a, c.solid);
    head(p, o, b, c.solid);
    head(p, o, r, c.gold);
    p.restore();
}

} // namespace qb
