#include "quillbrook_desktop/screens/tools/optics/optics_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qb::optics {

namespace {

double distance(const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

void arrowHead(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
    if (distance(from, to) < 4) return;
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const auto back = [&](double turn) {
        return to - 12 * QPointF(std::cos(angle + turn), std::sin(angle + turn));
    };
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, back(0.42), back(-0.42)}));
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
    p.setPen(strokePaint(colour, 3));
    p.drawLine(from, to);
    arrowHead(p, from, to, colour);
}

// Pieces of about 9 px, every other one drawn.
void dashed(QPainter& p, const QPointF& from, const QPointF& to, const QPen& pen) {
    const double length = distance(from, to);
    if (!(length >= 9) || !std::isfinite(length)) return;
    const int k = int(std::min(std::floor(length / 9), 4000.0));
    p.setPen(pen);
    for (int i = 0; i < k; i += 2) {
        const double a = double(i) / k, b = double(std::min(i + 1, k)) / k;
        p.drawLine(from + (to - from) * a, from + (to - from) * b);
    }
}

void chevron(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
    if (distance(from, to) < 30) return;
    const QPointF mid = (from + to) / 2;
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    p.setPen(strokePaint(colour, 2));
    for (double turn : {0.5, -0.5}) p.drawLine(mid, mid - 8 * QPointF(std::cos(angle + turn), std::sin(angle + turn)));
}

enum class Align { left, centre, right };

void text(QPainter& p, const QString& words, const QPointF& at, const QColor& colour, Align align = Align::left, int weight = 500) {
    const LabelPainter label = labelPainter(words, colour, 12, weight);
    const double x = align == Align::centre ? at.x() - label.width() / 2 : align == Align::right ? at.x() - label.width() : at.x();
    label.paint(p, QPointF(x, at.y()));
}

void drawOptic(QPainter& p, const RayLayout& l) {
    const double span = 0.92 * l.yMax;
    const QPointF top = l.px(0, span), bottom = l.px(0, -span);
    const QColor colour = paintColour(colours::tool);
    if (l.optic.lens()) {
        p.setPen(Qt::NoPen);
        p.setBrush(paintColour(colours::tool, double(0x22) / 255));
        p.drawRoundedRect(QRectF(QPointF(top.x() - 7, top.y()), QPointF(top.x() + 7, bottom.y())), 7, 7);
        p.setPen(strokePaint(colour, 3));
        p.drawLine(top, bottom);
        const bool out = l.optic.kind == OpticKind::converging;
        for (const auto& [end, inward] : {std::pair{top, 1.0}, std::pair{bottom, -1.0}}) {
            for (double side : {-8.0, 8.0}) {
                if (out) p.drawLine(QPointF(end.x() + side, end.y() + inward * 20), end);
                else p.drawLine(QPointF(end.x() + side, end.y()), QPointF(end.x(), end.y() + inward * 20));
            }
        }
        return;
    }
    const double sideways = l.optic.kind == OpticKind::concave ? -1 : 1;
    QPolygonF curve;
    for (int i = 0; i <= 40; ++i) {
        const double y = -span + 2 * span * i / 40;
        const double k = y / span;
        curve << l.px(0, y) + QPointF(sideways * 18 * k * k, 0);
    }
    p.setPen(strokePaint(colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);
    p.setPen(strokePaint(paintColour(colours::tool, 0.55), 1.4));
    for (int i = 0; i <= 39; i += 3) p.drawLine(curve[i], curve[i] + QPointF(10, 8));
}

} // namespace

std::optional<QString> offDiagramText(const RayLayout& l) {
    const auto v = l.optic.v();
    const auto ix = l.optic.imageX();
    if (!v || !ix || (l.xMin < *ix && *ix < l.xMax)) return std::nullopt;
    return QStringLiteral("The image is off this diagram: v = ") + fmt(*v, 1) + QStringLiteral(" cm");
}

void paintRays(QPainter& p, const RayLayout& l) {
    const double w = l.size.width(), h = l.size.height();
    if (!(w > 0) || !(h >= 48) || !std::isfinite(w) || !std::isfinite(h) || !(l.xMax > l.xMin)) return;
    const Optic& o = l.optic;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(0, 0, w, h));
    const QColor axis = paintColour(colours::axis);

    p.setPen(strokePaint(axis, 1.4));
    p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
    const auto mark = [&](double x, const QString& label) {
        const QPointF at = l.px(x, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(axis);
        p.drawEllipse(at, 3.5, 3.5);
        text(p, label, at + QPointF(0, 8), axis, Align::centre, 700);
    };
    const double f = o.focal;
    if (o.lens()) {
        for (double side : {-1.0, 1.0}) {
            mark(side * f, QStringLiteral("F"));
            mark(side * 2 * f, QStringLiteral("2F"));
        }
    } else {
        const double side = o.kind == OpticKind::concave ? -1 : 1;
        mark(side * f, QStringLiteral("F"));
        mark(side * 2 * f, QStringLiteral("C"));
    }
    drawOptic(p, l);

    const QColor objectColour = paintColour(colours::object);
    const QPointF foot = l.px(-o.u, 0);
    arrow(p, foot, l.px(-o.u, 1), objectColour);
    text(p, QStringLiteral("Object"), foot + QPointF(0, 8), objectColour, Align::centre);

    const double far = 3 * (l.xMax - l.xMin);
    for (const Ray& ray : raysOf(l)) {
        const QColor colour = paintColour(colours::rays[ray.index - 1]);
        const QPointF tip = l.px(ray.tip.x(), ray.tip.y());
        const QPointF at = l.px(ray.p.x(), ray.p.y());
        p.setPen(strokePaint(colour, 2));
        p.drawLine(tip, at);
        chevron(p, tip, at, colour);
        if (ray.back) {
            QColor faded = colour;
            faded.setAlphaF(0.7f);
            dashed(p, at, l.px(ray.back->x(), ray.back->y()), strokePaint(faded, 1.6));
        }
        const QPointF end = ray.p + ray.direction * far;
        const QPointF out = l.px(end.x(), end.y());
        p.setPen(strokePaint(colour, 2));
        p.drawLine(at, out);
        const QPointF near = ray.p + ray.direction * (0.12 * far);
        chevron(p, at, l.px(near.x(), near.y()), colour);
    }

    const QColor imageColour = paintColour(colours::image);
    const auto ix = o.imageX();
    const auto ih = o.imageHeight();
    if (ix && ih && l.xMin < *ix && *ix < l.xMax) {
        const QPointF base = l.px(*ix, 0), top = l.px(*ix, *ih);
        if (o.real()) {
            arrow(p, base, top, imageColour);
        } else {
            dashed(p, base, top, strokePaint(imageColour, 3));
            arrowHead(p, base, top, imageColour);
        }
        const QString label = o.real() ? QStringLiteral("Image (real)") : QStringLiteral("Image (virtual)");
        text(p, label, base + QPointF(0, *ih >= 0 ? 8 : -22), imageColour, Align::centre, 600);
    } else if (const auto note = offDiagramText(l)) {
        text(p, *note, QPointF(w - 8, 8), imageColour, Align::right);
    }
    text(p, QStringLiteral("Drag along the axis to move the object"), QPointF(8, h - 20), paintColour(colours::muted));
    p.restore();
}

void drawOpticsTile(ToolArtCanvas& a) {
    QPainter& p = a.p;
    const double cx = a.cx, cy = a.h / 2;
    a.stroke(QPointF(cx - 95, cy), QPointF(cx + 95, cy), a.faint);
    p.setPen(Qt::NoPen);
    p.setBrush(a.ghost);
    p.drawEllipse(QPointF(cx, cy), 10, (a.h - 24) / 2);
    QPen ray = a.goldLine;
    ray.setJoinStyle(Qt::RoundJoin);
    p.setPen(ray);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(cx - 92, cy - 28), QPointF(cx, cy - 28), QPointF(cx + 90, cy + 22)}));
    p.drawPolyline(QPolygonF({QPointF(cx - 92, cy + 28), QPointF(cx, cy + 28), QPointF(cx + 90, cy - 22)}));
    p.setPen(Qt::NoPen);
    p.setBrush(a.solid);
    p.drawEllipse(QPointF(cx + 50, cy), 5, 5);
}

} // namespace qb::optics
