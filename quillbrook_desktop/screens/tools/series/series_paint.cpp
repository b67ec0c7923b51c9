#include "quillbrook_desktop/screens/tools/series/series_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/series/series_geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qb::series {
namespace {

constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kDarkAmber = 0xFFB45309;
constexpr QRgb kPaleAmber = 0xFFFDE68A;
constexpr QRgb kLegendInk = 0xFF3B4170;
constexpr QRgb kPaleCell = 0xFFF1F5F9;
constexpr QRgb kCellEdge = 0xFFE3E7F7;

QColor colour(QRgb rgba) { return QColor::fromRgba(rgba); }

// A bar between two heights, whichever is the higher.
QRectF barRect(double x, double width, double y0, double y1) {
    return {x, std::min(y0, y1), width, std::abs(y1 - y0)};
}

void fillBar(QPainter& painter, const QRectF& rect, QRgb fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(fill));
    painter.drawRoundedRect(rect, 3, 3);
}

// Text centred on x with its top at y.
void centred(QPainter& painter, const QString& text, QRgb ink, double size, int weight, double x, double y) {
    const LabelPainter label = labelPainter(text, colour(ink), size, weight);
    label.paint(painter, QPointF(x - label.width() / 2, y));
}

void numberUnder(QPainter& painter, const SeriesBar& bar, double h) {
    if (!bar.number.isEmpty()) centred(painter, bar.number, kMuted, 11, 600, bar.x + bar.width / 2, h - 38);
}

} // namespace

void paintAp(QPainter& painter, QSizeF size, const Ap& ap, int n) {
    const double w = size.width(), h = size.height();
    const ApLayout l = apLayout(ap, n, w, h);
    if (!l.drawn) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(strokePaint(colour(kMuted), 1.5));
    painter.drawLine(QPointF(44, l.zeroY), QPointF(w - 20, l.zeroY));
    for (const SeriesBar& bar : l.bars) {
        fillBar(painter, barRect(bar.x, bar.width, bar.y0, bar.y1), bar.last ? kDarkAmber : kAmber);
        if (l.pairing) {
            const QRectF stack = barRect(bar.x, bar.width, bar.y1, bar.stackTop);
            painter.setPen(strokePaint(colour(kAmber), 1));
            painter.setBrush(colour(kPaleAmber));
            painter.drawRoundedRect(stack, 3, 3);
        }
        if (!bar.value.isEmpty()) {
            const QRgb ink = bar.last ? (l.pairing ? 0xFFFFFFFF : kDarkAmber) : colours::ink;
            const LabelPainter label = labelPainter(bar.value, colour(ink), 11.5);
            const bool negative = bar.y1 > bar.y0;
            const double top = negative ? bar.y1 + 2 : l.pairing ? bar.y1 + 3 : bar.y1 - 2 - label.height();
            label.paint(painter, QPointF(bar.x + bar.width / 2 - label.width() / 2, top));
        }
        numberUnder(painter, bar, h);
    }
    centred(painter, l.caption, colours::ink, 13.5, 700, w / 2, 10);
    if (l.pairing) {
        painter.setPen(strokePaint(colour(kDarkAmber), 1.5));
        painter.drawLine(QPointF(44, l.pairY), QPointF(w - 20, l.pairY));
    }
    painter.restore();
}

void paintGp(QPainter& painter, QSizeF size, const Gp& gp, int n) {
    const double w = size.width(), h = size.height();
    const GpLayout l = gpLayout(gp, n, w, h);
    if (!l.drawn) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(strokePaint(colour(kMuted), 1.5));
    painter.drawLine(QPointF(50, l.zeroY), QPointF(w - 30, l.zeroY));
    for (const SeriesBar& bar : l.bars) {
        fillBar(painter, barRect(bar.x, bar.width, bar.y0, bar.y1), bar.last ? kDarkAmber : kAmber);
        numberUnder(painter, bar, h);
    }
    if (l.infinityY) {
        QPen dash = strokePaint(colour(colours::green), 2);
        dash.setCapStyle(Qt::RoundCap);
        painter.setPen(dash);
        for (const auto& [from, to] : l.dashes) painter.drawLine(QPointF(from, *l.infinityY), QPointF(to, *l.infinityY));
        const LabelPainter label = labelPainter(l.infinityLabel, colour(colours::green), 13.5);
        label.paint(painter, QPointF(w - 30 - label.width(), *l.infinityY - 4 - label.height()));
    }
    QPainterPath sums;
    for (std::size_t i = 0; i < l.sumX.size(); ++i) {
        if (i == 0) sums.moveTo(l.sumX[i], l.sumY[i]);
        else sums.lineTo(l.sumX[i], l.sumY[i]);
    }
    painter.setPen(strokePaint(colour(colours::ink), 2.5, true));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sums);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(colours::ink));
    for (std::size_t i = 0; i < l.sumX.size(); ++i) painter.drawEllipse(QPointF(l.sumX[i], l.sumY[i]), 4.5, 4.5);
    const std::pair<double, QRgb> swatches[] = {{50, kAmber}, {160, colours::ink}};
    const QString names[] = {QStringLiteral("terms"), QStringLiteral("running sum")};
    for (int i = 0; i < 2; ++i) {
        painter.setBrush(colour(swatches[i].second));
        painter.drawRect(QRectF(swatches[i].first, 35, 14, 10));
        const LabelPainter label = labelPainter(names[i], colour(kLegendInk), 12.5, 600);
        label.paint(painter, QPointF(swatches[i].first + 20, 40 - label.height() / 2));
    }
    centred(painter, l.caption, colours::ink, 13.5, 700, w / 2, 6);
    painter.restore();
}

void paintPascal(QPainter& painter, QSizeF size, int n, int k) {
    const double w = size.width(), h = size.height();
    const PascalLayout l = pascalLayout(n, k, w, h);
    if (!l.drawn) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PascalCell& cell : l.cells) {
        const QRgb fill = cell.highlighted ? kDarkAmber : cell.onRow ? kPaleAmber : kPaleCell;
        painter.setPen(strokePaint(colour(cell.onRow ? kDarkAmber : kCellEdge), cell.highlighted ? 2 : 1.2));
        painter.setBrush(colour(fill));
        painter.drawEllipse(QPointF(cell.x, cell.y), cell.radius, cell.radius);
        const QRgb ink = cell.highlighted ? 0xFFFFFFFF : cell.onRow ? colours::ink : kLegendInk;
        const LabelPainter label = labelPainter(cell.text, colour(ink), cell.fontSize);
        label.paint(painter, QPointF(cell.x - label.width() / 2, cell.y - label.height() / 2));
    }
    for (int i = 0; i <= l.rows; ++i) {
        const LabelPainter label =
            labelPainter(QStringLiteral("row ") + QString::number(i), colour(i == n ? kDarkAmber : kMuted), 11, 600);
        label.paint(painter, QPointF(8, 40 + (i + 0.5) * l.cell - label.height() / 2));
    }
    TextStyle caption;
    caption.size = 13.5;
    caption.weight = 700;
    caption.color = colour(colours::ink);
    paintScript(painter, l.caption, QPointF(w / 2, 18), caption);
    painter.restore();
}

} // namespace qb::series
