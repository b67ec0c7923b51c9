#include "quillbrook_desktop/theme/equal_figures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qb {

namespace {

double digitCell(const QFontMetricsF& metrics) {
    double widest = 0;
    for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1)) widest = std::max(widest, metrics.horizontalAdvance(c));
    return widest;
}

} // namespace

double equalFiguresWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double width = 0;
    for (const QChar c : text) width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void drawEqualFigures(QPainter& painter, QPointF origin, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const double cell = digitCell(metrics);
    double x = origin.x();
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        const double width = c.isDigit() ? cell : advance;
        painter.drawText(QPointF(x + (width - advance) / 2, origin.y()), QString(c));
        x += width;
    }
}

} // namespace qb
