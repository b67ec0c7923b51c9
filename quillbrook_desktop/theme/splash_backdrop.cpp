#include "quillbrook_desktop/theme/splash_backdrop.h"

#include "quillbrook_desktop/theme/palette.h"

#include <QColor>
#include <QPainter>

namespace qb {

namespace {

QColor faint(QRgb rgb) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(0.16f);
    return c;
}

} // namespace

void paintSplashBackdrop(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, QColor::fromRgba(palette::night));
    // Two soft circles, partly outside the window.
    p.setPen(Qt::NoPen);
    p.setBrush(faint(palette::primary));
    p.drawEllipse(QRectF(area.right() + 140 - 420, area.top() - 160, 420, 420));
    p.setBrush(faint(0xFF6941C6));
    p.drawEllipse(QRectF(area.left() - 120, area.bottom() + 170 - 360, 360, 360));
    p.restore();
}

} // namespace qb
