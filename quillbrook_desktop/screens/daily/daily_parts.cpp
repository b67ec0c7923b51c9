#include "quillbrook_desktop/screens/daily/daily_parts.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace qb {

void paintNightSky(QPainter& p, const QRectF& rect) {
    const auto tint = [](QRgb rgb, double alpha) {
        QColor c = QColor::fromRgba(rgb);
        c.setAlphaF(float(alpha));
        return c;
    };
    QLinearGradient sky(rect.topLeft(), rect.bottomLeft());
    sky.setColorAt(0, QColor::fromRgba(0xFF140E36));
    sky.setColorAt(0.5, QColor::fromRgba(0xFF22154D));
    sky.setColorAt(1, QColor::fromRgba(0xFF34195E));
    p.fillRect(rect, sky);
    // The warm glow: a 760 px circle centred 330 px below the lower edge.
    const QPointF centre(rect.center().x(), rect.bottom() + 330);
    QRadialGradient glow(centre, 380);
    glow.setColorAt(0, tint(0xFFFFE29A, 0.85));
    glow.setColorAt(0.45, tint(0xFFFF9F1C, 0.55));
    glow.setColorAt(1, tint(0xFFFF6F61, 0));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 380, 380);
}

} // namespace qb
