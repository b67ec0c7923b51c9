#include "quillbrook_desktop/screens/tools/market/market_paint.h"

#include "quillbrook_desktop/screens/tools/market/market_diagram.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace qb::market {

namespace {

constexpr QRgb kInk = 0xFF0E1233;
constexpr double kSubscript = 0.68;

// A label drawn as its text, a one-digit subscript at 68 % of the size and
// the rest, the parts sharing one top; the subscript is lowered by 30 % of
// the size plus half the difference of the line heights.
void paintLabel(QPainter& painter, const DiagramLabel& label) {
    const QColor colour = paintColour(label.colour, label.opacity);
    QString head = label.text;
    QString digit;
    QString rest;
    const qsizetype mark = label.text.indexOf(u'_');
    if (mark >= 0 && mark + 1 < label.text.size() && label.text[mark + 1].isDigit()) {
        head = label.text.left(mark);
        digit = label.text.mid(mark + 1, 1);
        rest = label.text.mid(mark + 2);
    }
    const LabelPainter first = labelPainter(head, colour, label.size);
    std::optional<LabelPainter> sub;
    std::optional<LabelPainter> tail;
    if (!digit.isEmpty()) sub.emplace(labelPainter(digit, colour, label.size * kSubscript));
    if (!rest.isEmpty()) tail.emplace(labelPainter(rest, colour, label.size));
    const double width = first.width() + (sub ? sub->width() : 0) + (tail ? tail->width() : 0);
    double x = label.at.x();
    if (label.align == DiagramLabel::Align::Centre) x -= width / 2;
    if (label.align == DiagramLabel::Align::End) x -= width;
    const double top = label.at.y() - first.height() / 2;
    first.paint(painter, {x, top});
    x += first.width();
    if (sub) {
        sub->paint(painter, {x, top + label.size * 0.3 + (first.height() - sub->height()) / 2});
        x += sub->width();
    }
    if (tail) tail->paint(painter, {x, top});
}

// Dashes 4 px long every 8 px from a to b, the last one cut at the end.
void dashedGuide(QPainter& painter, QPointF a, QPointF b) {
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0)) return;
    const QPointF unit = along / length;
    std::vector<QPointF> points;
    for (double s = 0; s < length; s += 8) {
        points.push_back(a + unit * s);
        points.push_back(a + unit * std::min(s + 4, length));
    }
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) painter.drawLine(points[i], points[i + 1]);
}

void paintMark(QPainter& painter, const MarketDiagram& d, const DiagramMark& mark) {
    painter.setPen(strokePaint(paintColour(0xFF5F6690), 1.3));
    dashedGuide(painter, {d.plot.left(), mark.at.y()}, mark.at);
    dashedGuide(painter, mark.at, {mark.at.x(), d.plot.bottom()});
    painter.setPen(Qt::NoPen);
    painter.setBrush(paintColour(mark.colour));
    painter.drawEllipse(mark.at, 6, 6);
    painter.setBrush(Qt::NoBrush);
    paintLabel(painter, {mark.label, mark.at + QPointF(14, 0), mark.colour, 1, 13, DiagramLabel::Align::Start});
}

void paintCurve(QPainter& painter, const DiagramCurve& curve) {
    const auto& pts = curve.points;
    if (pts.size() < 2) return;
    if (!curve.dashed) {
        painter.setPen(strokePaint(paintColour(curve.colour), 3, true));
        drawSegments(painter, pts.data(), int(pts.size()));
        return;
    }
    paintFaded(painter, 0.4, [&](QPainter& p) {
        p.setPen(strokePaint(paintColour(curve.colour), 2));
        for (qsizetype i = 0; i + 1 < pts.size(); i += 2) p.drawLine(pts[i], pts[i + 1]);
    });
}

} // namespace

void paintMarket(QPainter& painter, const QSizeF& size, const Market& now, const std::optional<Market>& before,
                 const std::optional<PriceControl>& control) {
    const MarketDiagram d = marketDiagram(size.width(), size.height(), now, before, control);
    if (d.empty) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF& plot = d.plot;

    painter.setPen(strokePaint(paintColour(kInk), 2));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setPen(strokePaint(paintColour(kGuideGrey), 1.5));
    for (int p = 10; p <= 50; p += 10)
        painter.drawLine(QPointF(plot.left() - 4, d.yOf(p)), QPointF(plot.left(), d.yOf(p)));
    for (int q = 20; q <= 120; q += 20)
        painter.drawLine(QPointF(d.xOf(q), plot.bottom()), QPointF(d.xOf(q), plot.bottom() + 4));

    painter.save();
    painter.setClipRect(QRectF(QPointF(plot.left(), 20), QPointF(plot.right() + 2, plot.bottom())));
    for (const DiagramCurve& curve : d.curves) paintCurve(painter, curve);
    painter.restore();

    if (d.controlY) {
        painter.setPen(strokePaint(paintColour(kEquilibriumPurple), 2.5));
        painter.drawLine(QPointF(plot.left(), *d.controlY), QPointF(plot.right(), *d.controlY));
    }
    for (const DiagramMark& mark : d.marks) paintMark(painter, d, mark);
    if (d.bar) {
        painter.setPen(strokePaint(paintColour(kBarAmber), 4));
        painter.drawLine(QPointF(d.bar->x0, d.bar->y), QPointF(d.bar->x1, d.bar->y));
        paintLabel(painter, d.bar->text);
    }
    painter.setPen(Qt::NoPen);
    for (const DiagramDot& dot : d.dots) {
        painter.setBrush(paintColour(dot.colour));
        painter.drawEllipse(dot.at, 5, 5);
    }
    painter.setBrush(Qt::NoBrush);
    for (const DiagramLabel& label : d.labels) paintLabel(painter, label);
    painter.restore();
}

} // namespace qb::market

#include "quillbrook_desktop/screens/tools/tool_art.h"

namespace qb::market {

void drawMarketTile(ToolArtCanvas& c) {
    const double cx = c.cx, h = c.h;
    c.p.save();
    c.p.setRenderHint(QPainter::Antialiasing);
    c.stroke({cx - 80, 22}, {cx - 80, h - 24}, c.faint);
    c.stroke({cx - 80, h - 24}, {cx + 90, h - 24}, c.faint);
    c.stroke({cx - 66, 30}, {cx + 76, h - 32}, c.line);
    QPen gold = c.line;
    gold.setColor(paintColour(0xFFFFD27A));
    c.stroke({cx - 66, h - 32}, {cx + 76, 30}, gold);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.solid);
    c.p.drawEllipse(QPointF(cx + 1, (h - 2) / 2), 7, 7);
    c.p.restore();
}

} // namespace qb::market
