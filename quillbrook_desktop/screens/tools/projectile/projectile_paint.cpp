#include "quillbrook_desktop/screens/tools/projectile/projectile_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::projectile {
namespace {

constexpr QRgb kBrick = 0xFFC4320A;
constexpr QRgb kLabelInk = 0xFF3B4170;

QColor faded(QRgb colour, double opacity) {
    QColor c = QColor::fromRgba(colour);
    c.setAlphaF(float(opacity));
    return c;
}

QPainterPath polyline(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    return path;
}

// 6-px dashes with 6-px gaps along the path.
void dashed(QPainter& p, const QPainterPath& path, const QPen& pen) {
    const double length = path.length();
    QPainterPath pieces;
    for (const auto& [from, to] : dashes(length)) {
        pieces.moveTo(path.pointAtPercent(path.percentAtLength(from)));
        // The piece follows the curve in 2-px steps.
        for (double a = std::min(from + 2, to); ; a = std::min(a + 2, to)) {
            pieces.lineTo(path.pointAtPercent(path.percentAtLength(a)));
            if (a >= to) break;
        }
    }
    p.strokePath(pieces, pen);
}

void text(QPainter& p, const QString& s, QPointF at, bool centre = false, QRgb colour = 0xFF5F6690, bool right = false) {
    const LabelPainter l = labelPainter(s, QColor::fromRgba(colour), 11.5, 500);
    const double x = centre ? at.x() - l.width() / 2 : right ? at.x() - l.width() : at.x();
    l.paint(p, QPointF(x, at.y()));
}

void arrow(QPainter& p, QPointF a, QPointF b, QRgb colour) {
    const auto head = arrowHead(a, b);
    if (!head) return;
    p.setPen(strokePaint(QColor::fromRgba(colour), 2.5));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colour));
    p.drawPolygon(head->data(), 3);
}

} // namespace

namespace {

// What stays put while a launch flies: the ground, the grid in metres, the
// cliff, the kept paths, the dashed partner and the dashed path of the
// current flight.
void paintField(QPainter& p, const FieldLayout& l, double W, double H, const Flight& flight,
                const std::vector<Flight>& kept, const std::optional<Flight>& partner) {
    const double s = l.scale;
    const double e = l.gridStep();
    const QPen hair(QColor::fromRgba(0xFFEEF0F8), 0);
    for (int k = 0;; ++k) {
        const double x = 44 + k * e * s;
        if (x > W) break;
        p.setPen(hair);
        p.drawLine(QPointF(x, 18), QPointF(x, H - 30));
        text(p, axisLabel(k * e, e), {x, H - 30 + 6}, true);
    }
    for (int k = 0;; ++k) {
        const double y = H - 30 - k * e * s;
        if (y < 0) break;
        p.setPen(hair);
        p.drawLine(QPointF(44, y), QPointF(W, y));
        if (k > 0) text(p, axisLabel(k * e, e), {38, y - 7}, false, 0xFF5F6690, true);
    }
    text(p, QStringLiteral("Distances in metres"), {W - 4, 0}, false, 0xFF5F6690, true);
    p.setPen(strokePaint(QColor::fromRgba(0xFF3F9142), 2));
    p.drawLine(QPointF(0, H - 30), QPointF(W, H - 30));
    if (flight.h > 0)
        p.fillRect(QRectF(QPointF(14, H - 30 - flight.h * s), QPointF(44, H - 30)), QColor::fromRgba(0xFFD9C7A8));

    // Each faded path laid on by itself, so kept paths that cross still
    // darken each other there.
    for (const Flight& k : kept)
        if (k.flies() && !k.sameAs(flight)) {
            const std::vector<QPointF> points = l.path(k, k.time());
            paintFaded(p, 0.18, [&points](QPainter& layer) {
                layer.setPen(strokePaint(QColor::fromRgba(kBrick), 2.5));
                drawSegments(layer, points);
            }, strokeBounds(points, 2.5));
        }
    if (partner && partner->flies()) {
        dashed(p, polyline(l.path(*partner, partner->time())), strokePaint(QColor::fromRgba(0xFF6941C6), 2.5));
        const QPointF top = l.px(partner->at(partner->uy() / partner->g));
        text(p, fmt(partner->theta) + QStringLiteral("°"), top + QPointF(0, -18), true, 0xFF6941C6);
    }
    if (flight.flies()) {
        const std::vector<QPointF> points = l.path(flight, flight.time());
        paintFaded(p, 0.55, [&points](QPainter& layer) {
            dashed(layer, polyline(points), strokePaint(QColor::fromRgba(kBrick), 2.5));
        }, strokeBounds(points, 2.5));
    }
}

// What a flight's drawing is kept by: the canvas and every flight on show.
QString fieldKey(double W, double H, const Flight& flight, const std::vector<Flight>& kept,
                 const std::optional<Flight>& partner) {
    auto of = [](const Flight& f) { return layerKey({f.u, f.theta, f.h, f.g}); };
    QString key = layerKey({W, H, double(kept.size())}) + of(flight);
    for (const Flight& k : kept) key += of(k);
    return partner ? key + u'p' + of(*partner) : key;
}

} // namespace

void paintFlight(QPainter& p, const QSizeF& size, const Flight& flight, const std::vector<Flight>& kept, double t,
                 const std::optional<Flight>& partner, CachedLayer* field) {
    const double W = size.width(), H = size.height();
    if (!(W >= 1) || !(H >= 1)) return;
    std::vector<Flight> onShow{flight};
    onShow.insert(onShow.end(), kept.begin(), kept.end());
    if (partner) onShow.push_back(*partner);
    const FieldLayout l = FieldLayout::fit(W, H, onShow);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, H - 30), QPointF(W, H)), QColor::fromRgba(0xFFE6F4EA));
    if (!l.hasRoom()) {
        p.restore();
        return;
    }
    // A launch repaints many frames over the same field: it is kept as an
    // image and only the flown part, the marks and the ball are painted.
    if (field)
        field->paint(p, QRectF(QPointF(), size), fieldKey(W, H, flight, kept, partner),
                     [&](QPainter& layer) { paintField(layer, l, W, H, flight, kept, partner); });
    else
        paintField(p, l, W, H, flight, kept, partner);
    if (!flight.flies()) {
        p.restore();
        return;
    }
    const double s = l.scale;
    QPen solid = strokePaint(QColor::fromRgba(kBrick), 3.5);
    solid.setCapStyle(Qt::RoundCap);
    p.setPen(solid);
    drawSegments(p, l.path(flight, t));

    if (flight.uy() > 0) {
        const QPointF a = l.px(flight.at(flight.timeToTop()));
        QPainterPath up;
        up.moveTo(a.x(), H - 30);
        up.lineTo(a);
        dashed(p, up, strokePaint(QColor::fromRgba(0xFF5F6690), 1.2));
        text(p, QStringLiteral("H = ") + fmt(flight.top(), 2) + QStringLiteral(" m"), a + QPointF(8, -20), false, kLabelInk);
    }
    const QPointF landing(44 + flight.range() * s, H - 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFF3F9142));
    p.drawEllipse(landing, 4, 4);
    text(p, QStringLiteral("R = ") + fmt(flight.range(), 2) + QStringLiteral(" m"), landing + QPointF(0, -38), true,
         kLabelInk);

    const QPointF ball = l.px(flight.at(t));
    const QPointF v = flight.velocity(t) * FieldLayout::arrowScale(flight);
    arrow(p, ball, ball + QPointF(v.x(), 0), 0xFF1668FF);
    arrow(p, ball, ball + QPointF(0, -v.y()), 0xFFE8590C);
    arrow(p, ball, ball + QPointF(v.x(), -v.y()), 0xFF0E1233);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 31));
    p.drawEllipse(ball + QPointF(0, 2), 10, 10);
    p.setBrush(QColor::fromRgba(kBrick));
    p.drawEllipse(ball, 10, 10);
    p.setBrush(QColor(255, 255, 255, 153));
    p.drawEllipse(ball + QPointF(-3, -3), 3, 3);
    p.restore();
}

void drawProjectileTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(faded(0xFFFFFFFF, 0.45), 2));
    p.drawLine(QPointF(c.cx - 95, c.h - 16), QPointF(c.cx + 95, c.h - 16));
    QPainterPath arc;
    arc.moveTo(c.cx - 85, c.h - 16);
    arc.quadTo(QPointF(c.cx, -40), QPointF(c.cx + 85, c.h - 16));
    QPen dots = strokePaint(faded(0xFFFFFFFF, 0.8), 3);
    dots.setCapStyle(Qt::RoundCap);
    QPainterPath pieces;
    const double length = arc.length();
    for (double a = 0; a < length; a += 12) {
        pieces.moveTo(arc.pointAtPercent(arc.percentAtLength(a)));
        pieces.lineTo(arc.pointAtPercent(arc.percentAtLength(std::min(a + 3, length))));
    }
    p.strokePath(pieces, dots);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c.cx + 30, 0.35 * c.h), 9, 9);
    p.setPen(c.goldLine);
    p.drawLine(QPointF(c.cx - 85, c.h - 16), QPointF(c.cx - 58, c.h - 52));
    p.restore();
}

} // namespace qb::projectile
