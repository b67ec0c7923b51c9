#include "quillbrook_desktop/screens/tools/quadratic/quadratic_paint.h"

#include "quillbrook_desktop/screens/tools/plot_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb::quadratic {

namespace {

void dot(QPainter& p, QPointF at, double r, QRgb colour) {
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(at, r + 3, r + 3);
    p.setBrush(QColor::fromRgba(colour));
    p.drawEllipse(at, r, r);
}

} // namespace

void paintQuadratic(QPainter& p, const QSizeF& size, const Quadratic& q) {
    const double W = size.width(), H = size.height();
    if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H)) return;
    const PlotView view = quadraticWindow(q);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintGrid(p, size, view);
    if (q.a != 0) {
        const double x = view.toScreen(size, q.h(), 0).x();
        if (std::isfinite(x)) {
            p.setPen(QPen(QColor::fromRgba(0xFF7A5AF8), 2));
            for (double y = 0; y < H; y += 12) p.drawLine(QPointF(x, y), QPointF(x, std::min(y + 6, H)));
        }
    }
    QPen curve(QColor::fromRgba(0xFF3E4BD6), 4);
    curve.setCapStyle(Qt::RoundCap);
    paintCurve(p, size, view, [&q](double x) { return q.f(x); }, curve);
    std::vector<QRectF> dots;
    const auto mark = [&](QPointF at, double r, QRgb colour) {
        dot(p, at, r, colour);
        if (std::isfinite(at.x()) && std::isfinite(at.y()))
            dots.emplace_back(at - QPointF(r + 3, r + 3), QSizeF(2 * (r + 3), 2 * (r + 3)));
    };
    for (double r : q.roots()) mark(view.toScreen(size, r, 0), 7, 0xFFFF9F1C);
    mark(view.toScreen(size, 0, q.c), 6, 0xFF12B76A);
    if (q.a != 0) mark(view.toScreen(size, q.h(), q.k()), 8, 0xFF0E1438);
    // A dot on an axis number would hide it: the number is drawn again
    // over the dot, on a patch of the paper.
    for (const GridPicture::Label& label : gridPicture(size, view).labels)
        if (std::any_of(dots.begin(), dots.end(), [&](const QRectF& d) { return d.intersects(label.box); }))
            paintGridLabel(p, label, QColor(Qt::white));
    p.restore();
}

void drawQuadraticTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, h = c.h;
    QPen axis(QColor(255, 255, 255, 115), 2);
    p.setPen(axis);
    p.drawLine(QPointF(cx - 90, 0.55 * h), QPointF(cx + 90, 0.55 * h));
    p.drawLine(QPointF(cx, 10), QPointF(cx, h - 10));
    QPainterPath parabola(QPointF(cx - 60, 18));
    parabola.quadTo(QPointF(cx, h + 40), QPointF(cx + 60, 18));
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(parabola);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(QPointF(cx - 33, 0.55 * h), 6, 6);
    p.drawEllipse(QPointF(cx + 33, 0.55 * h), 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, 0.72 * h), 7, 7);
}

} // namespace qb::quadratic
