#include "quillbrook_desktop/theme/focus_ring.h"

#include "quillbrook_desktop/theme/palette.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>

namespace qb {

namespace {
constexpr QRgb kRingOnDark = 0xFF8FC2FF;
constexpr double kRingWidth = 2;
} // namespace

bool showsFocusRing(const QWidget* widget) {
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QRectF& box, double radius, bool onDark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(onDark ? kRingOnDark : palette::primary), kRingWidth));
    const double inset = kRingWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
                            std::max(0.0, radius - inset));
    painter.restore();
}

void paintFocusRingOnFill(QPainter& painter, const QRectF& box, double radius, const QColor& fill) {
    constexpr double inset = 3;
    const double lightness = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(lightness > 0.6 ? QColor::fromRgba(palette::primary) : QColor(Qt::white), kRingWidth));
    const double at = inset + kRingWidth / 2;
    const double r = std::max(0.0, radius - at);
    painter.drawRoundedRect(box.adjusted(at, at, -at, -at), r, r);
    painter.restore();
}

void paintFocusRingIfFocused(QPainter& painter, const QWidget* widget, const QRectF& box, double radius,
                             bool onDark) {
    if (showsFocusRing(widget)) paintFocusRing(painter, box, radius, onDark);
}

} // namespace qb
