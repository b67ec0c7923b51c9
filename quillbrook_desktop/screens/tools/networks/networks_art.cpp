#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <cmath>
#include <numbers>
#include <vector>

namespace qb::networks {

void drawNetworksTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(c.cx, c.cy);
    std::vector<QPointF> ends;
    for (int i = 0; i < 6; ++i) {
        const double theta = i * 60.0 * std::numbers::pi / 180;
        ends.emplace_back(c.cx + 70 * std::cos(theta), c.cy + 0.34 * c.h * std::sin(theta));
    }
    p.setPen(c.faint);
    for (const QPointF& end : ends) p.drawLine(centre, end);
    p.setPen(Qt::NoPen);
    p.setBrush(c.solid);
    for (const QPointF& end : ends) p.drawRoundedRect(QRectF(end.x() - 11, end.y() - 7.5, 22, 15), 3, 3);
    p.setBrush(c.gold);
    p.drawRoundedRect(QRectF(c.cx - 17, c.cy - 9, 34, 18), 5, 5);
    p.restore();
}

} // namespace qb::networks
