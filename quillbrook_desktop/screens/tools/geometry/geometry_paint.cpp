#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::geometry {

namespace {

constexpr double kPi = std::numbers::pi;

QPointF unitVector(QPointF v) {
    const double l = norm(v);
    return l > 0 ? v / l : QPointF();
}

void dot(QPainter& p, QPointF at, double radius, QRgb colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colour));
    p.drawEllipse(at, radius, radius);
    p.setBrush(Qt::NoBrush);
}

void segment(QPainter& p, QPointF a, QPointF b, QRgb colour, double width) {
    p.setPen(strokePaint(paintColour(colour), width));
    p.drawLine(a, b);
}

// An arc about a centre in canvas pixels, from a direction turning through a
// sweep, both in degrees and counter-clockwise as the eye sees it.
void screenArc(QPainter& p, QPointF centre, double radius, double start, double sweep) {
    if (!(radius > 0)) return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    p.drawPath(path);
}

// A paper direction (degrees, y up) as a canvas unit vector.
QPointF paperDir(double degrees) { return {std::cos(degrees * kRadian), -std::sin(degrees * kRadian)}; }

// ---- The paper ----

void ruler(QPainter& p, QPointF a, QPointF b) {
    const QPointF u = unitVector(b - a);
    if (u.isNull()) return;
    const QPointF m(-u.y(), u.x());
    const QPolygonF shape{a - 12 * u, b + 12 * u, b + 12 * u + 22 * m, a - 12 * u + 22 * m};
    p.setBrush(QColor::fromRgba(0x3360A5FA));
    QPen hair(QColor::fromRgba(0x8860A5FA), 0);
    p.setPen(hair);
    p.drawPolygon(shape);
    p.setBrush(Qt::NoBrush);
}

void compass(QPainter& p, QPointF pivot, QPointF pencil) {
    const QPointF d = pencil - pivot;
    QPointF k = QPointF(-d.y(), d.x()) / std::max(norm(d), 1.0);
    if (k.y() > 0) k = -k;
    const QPointF hinge = compassHinge(pivot, pencil);
    segment(p, hinge, pivot, 0xFF94A3B8, 4);
    segment(p, hinge, pencil, 0xFF64748B, 4);
    dot(p, hinge, 6, 0xFF475569);
    segment(p, hinge, hinge + 14 * k, 0xFF475569, 5);
    dot(p, pencil, 3, 0xFFF59E0B);
}

void paintGrid(QPainter& p, QSizeF size, const PaperScale& m) {
    p.setPen(QPen(QColor::fromRgba(0xFFEDF2E4), 1));
    for (double x = std::floor(m.left - 2); x <= m.right + 2; x += 1)
        p.drawLine(m.at({x, m.bottom - 2}), m.at({x, m.top + 2}));
    for (double y = std::floor(m.bottom - 2); y <= m.top + 2; y += 1)
        p.drawLine(m.at({m.left - 2, y}), m.at({m.right + 2, y}));
    drawText(p, QStringLiteral("1 square = 1 cm"), {size.width() - 60, size.height() - 12}, colours::slate, 11, 600);
}

void paintMark(QPainter& p, const PaperScale& m, const Mark& mark, double progress) {
    if (const auto* l = std::get_if<LineMark>(&mark)) {
        const QPointF a = m.at(l->from), b = m.at(l->to);
        if (progress < 1) ruler(p, a, b);
        p.setPen(strokePaint(paintColour(l->light ? colours::guide : colours::ink), l->light ? 1.4 : 2.4));
        p.drawLine(a, a + progress * (b - a));
    } else if (const auto* a = std::get_if<ArcMark>(&mark)) {
        p.setPen(strokePaint(paintColour(colours::guide), 1.6));
        screenArc(p, m.at(a->centre), a->radius * m.s, a->start, a->sweep * progress);
        if (progress < 1) compass(p, m.at(a->centre), m.at(polar(a->centre, a->radius, a->start + a->sweep * progress)));
    } else if (const auto* pt = std::get_if<PointMark>(&mark)) {
        const QPointF at = m.at(pt->at);
        dot(p, at, 3.6, colours::ink);
        drawText(p, pt->label, at + 15 * paperDir(pt->labelAngle), colours::ink, 14);
    } else if (const auto* g = std::get_if<AngleMark>(&mark)) {
        p.setPen(strokePaint(paintColour(colours::teal), 1.8));
        const double cmPx = m.s;
        const QPointF at = m.at(g->at);
        if (g->right) {
            const QPointF f = 0.45 * cmPx * paperDir(g->from), t = 0.45 * cmPx * paperDir(g->to);
            p.drawPolyline(QPolygonF{at + f, at + f + t, at + t});
        } else {
            const double sweep = mod360(g->to - g->from);
            screenArc(p, at, 0.55 * g->size * cmPx, g->from, sweep);
            if (!g->label.isEmpty())
                drawText(p, g->label, at + (0.55 * g->size + 0.55) * cmPx * paperDir(g->from + sweep / 2), colours::teal, 13);
        }
    } else if (const auto* n = std::get_if<LengthMark>(&mark)) {
        const QPointF u = unitVector(n->to - n->from);
        const QPointF left(-u.y(), u.x());
        drawText(p, n->label, m.at(n->from + n->along * (n->to - n->from) + 0.45 * left), colours::slate, 12);
    }
}

void paintStep(QPainter& p, const PaperScale& m, const ConStep& step, double f) {
    const int n = int(step.marks.size());
    for (int j = 0; j < n; ++j) {
        const double progress = markProgress(n, f, j);
        if (progress > 0) paintMark(p, m, step.marks[j], progress);
    }
}

// ---- The circle ----

struct CircleMarks {
    QPainter& p;

    // The angle of at most 180° at a vertex between two points.
    void angle(QPointF vertex, QPointF from, QPointF to, QRgb colour, double radius, const QString& text = {}) {
        const double s = std::atan2(from.y() - vertex.y(), from.x() - vertex.x());
        double w = std::atan2(to.y() - vertex.y(), to.x() - vertex.x()) - s;
        while (w > kPi) w -= 2 * kPi;
        while (w < -kPi) w += 2 * kPi;
        p.setPen(strokePaint(paintColour(colour), 2));
        // Canvas angles turn clockwise to the eye: the arc's are the negatives.
        screenArc(p, vertex, radius, -s / kRadian, -w / kRadian);
        const QString label = text.isEmpty() ? placesText(std::abs(w) / kRadian, 1) + QStringLiteral("°") : text;
        const double mid = s + w / 2;
        drawText(p, label, vertex + (radius + 22) * QPointF(std::cos(mid), std::sin(mid)), colour, 12.5);
    }
    void arc(QPointF centre, double start, double sweep, const QString& text) {
        p.setPen(strokePaint(paintColour(colours::teal), 2));
        screenArc(p, centre, 30, start, sweep);
        const double mid = (start + sweep / 2) * kRadian;
        drawText(p, text, centre + 54 * QPointF(std::cos(mid), -std::sin(mid)), colours::teal, 12.5);
    }
    void rightAngle(QPointF vertex, QPointF a, QPointF b) {
        const QPointF u = unitVector(a - vertex), v = unitVector(b - vertex);
        p.setPen(strokePaint(paintColour(colours::teal), 2));
        p.drawPolyline(QPolygonF{vertex + 13 * u, vertex + 13 * u + 13 * v, vertex + 13 * v});
    }
    void dashed(QPointF from, QPointF to) {
        const double length = norm(to - from);
        const QPointF u = unitVector(to - from);
        p.setPen(strokePaint(paintColour(colours::slate), 1.4));
        for (double a = 0; a < length; a += 9) p.drawLine(from + a * u, from + std::min(a + 5, length) * u);
    }
    void centreMark(QPointF centre, const QList<QPointF>& joined) {
        dot(p, centre, 3.5, colours::ink);
        const double dir = freestDirection(centre, joined);
        drawText(p, QStringLiteral("O"), centre + 16 * QPointF(std::cos(dir), std::sin(dir)), colours::ink, 14);
    }
};

QString degreesText(double x) { return placesText(x, 1) + QStringLiteral("°"); }

// ---- Bearings ----

QPointF bearingDir(double b) { return {std::sin(b * kRadian), -std::cos(b * kRadian)}; }

void north(QPainter& p, QPointF at) {
    segment(p, at, at - QPointF(0, 58), colours::slate, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::slate));
    p.drawPolygon(QPolygonF{at - QPointF(0, 64), at + QPointF(-5, -54), at + QPointF(5, -54)});
    p.setBrush(Qt::NoBrush);
    drawText(p, QStringLiteral("N"), at - QPointF(0, 74), colours::slate, 12);
}

double bearingArc(QPainter& p, QPointF at, double beta, double radius, QRgb colour, const QList<double>& avoid) {
    p.setPen(strokePaint(paintColour(colour), 2));
    screenArc(p, at, radius, 90, -beta);
    const double dir = bearingLabelDirection(beta, avoid);
    drawText(p, bearing(beta), at + (radius + 18) * bearingDir(dir), colour, 12);
    return dir;
}

void arrowHead(QPainter& p, QPointF a, QPointF b) {
    if (norm(b - a) < 1) return;
    const QPointF v = unitVector(b - a), n(-v.y(), v.x());
    const QPointF m = a + 0.58 * (b - a);
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::ink));
    p.drawPolygon(QPolygonF{m + 7 * v, m - 5 * v + 6 * n, m - 5 * v - 6 * n});
    p.setBrush(Qt::NoBrush);
}

double shorter(double a, double b) {
    const double t = mod360(a - b);
    return std::min(t, 360 - t);
}

} // namespace

void drawText(QPainter& p, const QString& text, QPointF at, QRgb colour, double size, int weight) {
    if (text.isEmpty() || !std::isfinite(at.x()) || !std::isfinite(at.y())) return;
    // Centred on the point: the line's middle is the box's middle.
    const LabelPainter label = labelPainter(text, paintColour(colour), size, weight);
    label.paint(p, at - QPointF(label.width() / 2, label.height() / 2));
}

std::optional<PaperScale> paperScale(const Construction& con, QSizeF size) {
    const QList<QPointF> extent = con.extent();
    if (extent.isEmpty()) return std::nullopt;
    double minX = extent[0].x(), maxX = minX, minY = extent[0].y(), maxY = minY;
    for (QPointF q : extent) {
        minX = std::min(minX, q.x()), maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y()), maxY = std::max(maxY, q.y());
    }
    PaperScale m;
    m.left = minX - 1.2, m.right = maxX + 1.2, m.bottom = minY - 1.2, m.top = maxY + 1.2;
    m.s = std::min(size.width() / (m.right - m.left), size.height() / (m.top - m.bottom));
    if (!(m.s > 0) || !std::isfinite(m.s)) return std::nullopt;
    m.ox = (size.width() - (m.right - m.left) * m.s) / 2 - m.left * m.s;
    m.oy = ((m.top - m.bottom) * m.s + size.height()) / 2 + m.bottom * m.s;
    return m;
}

double markProgress(int n, double f, int j) { return safeClamp(n * f - j, 0, 1); }

QPointF compassHinge(QPointF pivot, QPointF pencil) {
    const QPointF d = pencil - pivot;
    const double l = norm(d);
    QPointF k = QPointF(-d.y(), d.x()) / std::max(l, 1.0);
    if (k.y() > 0) k = -k;
    return (pivot + pencil) / 2 + 0.45 * l * k;
}

void paintPaper(QPainter& p, QSizeF size, const Construction& con, int shown, double progress, CachedLayer* still,
                const QString& key) {
    const auto m = paperScale(con, size);
    if (!m) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    shown = std::clamp(shown, 0, int(con.steps.size()));
    const auto finished = [&](QPainter& q) {
        paintGrid(q, size, *m);
        for (int i = 0; i + 1 < shown; ++i) paintStep(q, *m, con.steps[i], 1);
    };
    if (still)
        still->paint(p, QRectF(QPointF(0, 0), size), key + layerKey({double(shown), size.width(), size.height()}), finished);
    else finished(p);
    if (shown > 0) paintStep(p, *m, con.steps[shown - 1], safeClamp(progress, 0, 1));
    p.restore();
}

void paintCircle(QPainter& p, QSizeF size, Theorem theorem, const PointMap& points, const std::optional<QString>& active) {
    const CircleGeo g(size);
    if (g.empty() || !std::isfinite(g.radius)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    CircleMarks marks{p};
    const CircleReading reading{theorem, points};
    const auto at = [&](const char* name) { return g.screen(reading.p(QString::fromLatin1(name))); };
    const QPointF o = g.centre;
    const double r = g.radius;
    const auto inkLine = [&](QPointF a, QPointF b) { segment(p, a, b, colours::ink, 2); };
    const auto radiusLine = [&](QPointF a, QPointF b) { segment(p, a, b, colours::teal, 2); };

    p.setPen(strokePaint(paintColour(colours::ink), 2.2));
    p.drawEllipse(o, r, r);

    switch (theorem) {
    case Theorem::centre: {
        const QPointF a = at("A"), b = at("B"), pp = at("P");
        radiusLine(o, a), radiusLine(o, b);
        inkLine(pp, a), inkLine(pp, b);
        marks.centreMark(o, {a, b});
        const auto [start, sweep] = reading.arcAway();
        marks.arc(o, start, sweep, degreesText(sweep));
        marks.angle(pp, a, b, colours::ink, 30);
        break;
    }
    case Theorem::segment: {
        const QPointF a = at("A"), b = at("B");
        segment(p, a, b, colours::slate, 1.4);
        for (QPointF x : {at("P"), at("Q")}) {
            inkLine(x, a), inkLine(x, b);
            marks.angle(x, a, b, colours::teal, 28);
        }
        break;
    }
    case Theorem::semicircle: {
        const QPointF a = at("A"), b = 2 * o - a, pp = at("P");
        radiusLine(a, b);
        inkLine(pp, a), inkLine(pp, b);
        marks.centreMark(o, {a, b});
        marks.rightAngle(pp, a, b);
        break;
    }
    case Theorem::cyclic: {
        const QList<QPointF> v{at("A"), at("B"), at("C"), at("D")};
        p.setPen(strokePaint(paintColour(colours::ink), 2));
        p.drawPolygon(QPolygonF(v));
        for (int i = 0; i < 4; ++i)
            marks.angle(v[i], v[(i + 3) % 4], v[(i + 1) % 4], i % 2 == 0 ? colours::teal : colours::amber, 26);
        break;
    }
    case Theorem::tangent: {
        const QPointF t = at("T");
        radiusLine(o, t);
        marks.centreMark(o, {t});
        const QPointF out = (t - o) / r;
        const QPointF d(-(t - o).y() / r, (t - o).x() / r);
        inkLine(t - 1.3 * r * d, t + 1.3 * r * d);
        drawText(p, QStringLiteral("X"), t + 1.2 * r * d + 14 * out, colours::ink, 14);
        marks.rightAngle(t, o, t + d);
        break;
    }
    case Theorem::tangents: {
        const auto [eu, au, bu] = CircleReading::tangentsFrom(points.value(QStringLiteral("E")), points.value(QStringLiteral("Ed"), 1.5));
        const QPointF e = g.screen(eu), a = g.screen(au), b = g.screen(bu);
        marks.centreMark(o, {a, b, e});
        radiusLine(o, a), radiusLine(o, b);
        inkLine(e, a), inkLine(e, b);
        marks.dashed(o, e);
        marks.rightAngle(a, o, e);
        marks.rightAngle(b, o, e);
        drawText(p, QStringLiteral("A"), o + (r + 16) * unitVector(a - o), colours::ink, 14);
        drawText(p, QStringLiteral("B"), o + (r + 16) * unitVector(b - o), colours::ink, 14);
        break;
    }
    case Theorem::alternate: {
        const QPointF a = at("A"), b = at("B"), c = at("C");
        const auto [tu, alt] = reading.alternateAngle();
        const QPointF t(tu.x(), -tu.y());
        inkLine(a - 1.3 * r * t, a + 1.3 * r * t);
        inkLine(a, b), inkLine(a, c), inkLine(c, b);
        marks.angle(a, a + t, b, colours::teal, 34, degreesText(alt));
        marks.angle(c, a, b, colours::teal, 30);
        break;
    }
    }

    for (const QString& name : theoremHandles(theorem)) {
        const QPointF h = handleAt(theorem, points, name, g);
        const double radius = active == name ? 10 : 8;
        dot(p, h, radius, colours::handle);
        p.setPen(strokePaint(Qt::white, 2.5));
        p.drawEllipse(h, radius, radius);
        const QPointF out = (h - o) / std::max(norm(h - o), 1.0);
        drawText(p, name, h + 22 * out, colours::ink, 15);
    }
    p.restore();
}

double bearingLabelDirection(double beta, const QList<double>& avoid) {
    double best = 0.2 * beta, bestScore = -1;
    for (double f : {0.2, 0.35, 0.5, 0.65, 0.8}) {
        const double dir = f * beta;
        double score = shorter(dir, 0);
        for (double a : avoid) score = std::min(score, shorter(dir, a));
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return best;
}

std::optional<BearingPlaces> bearingPlaces(const Journey& journey, QSizeF size) {
    const QPointF q = journey.q(), r = journey.r();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y())) return std::nullopt;
    const double minE = std::min({0.0, q.x(), r.x()}), maxE = std::max({0.0, q.x(), r.x()});
    const double minN = std::min({0.0, q.y(), r.y()}), maxN = std::max({0.0, q.y(), r.y()});
    const double sx = std::max(1.0, maxE - minE), sy = std::max(1.0, maxN - minN);
    const double u = std::min((size.width() - 160) / sx, (size.height() - 160) / sy);
    if (!(u > 0) || !std::isfinite(u)) return std::nullopt;
    const double x0 = size.width() / 2 - (minE + maxE) / 2 * u;
    const double y0 = size.height() / 2 + (minN + maxN) / 2 * u;
    const auto place = [&](QPointF e) { return QPointF(x0 + e.x() * u, y0 - e.y() * u); };
    return BearingPlaces{place({0, 0}), place(q), place(r), u};
}

void paintBearings(QPainter& p, QSizeF size, const Journey& journey, bool showResult) {
    const auto places = bearingPlaces(journey, size);
    if (!places) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF P = places->p, Q = places->q, R = places->r;
    const auto leg = [&](QPointF a, QPointF b, double d) {
        segment(p, a, b, colours::ink, 2.6);
        arrowHead(p, a, b);
        const QPointF v = unitVector(b - a);
        drawText(p, legText(d) + QStringLiteral(" km"), (a + b) / 2 + 20 * QPointF(-v.y(), v.x()), colours::slate, 12.5);
    };
    leg(P, Q, journey.d1);
    leg(Q, R, journey.d2);
    const bool result = showResult && journey.distance() > 1e-9;
    north(p, P);
    QList<double> avoidP{journey.b1};
    if (result) avoidP << journey.bearingOfR();
    const double firstLabel = bearingArc(p, P, journey.b1, 30, colours::tool, avoidP);
    north(p, Q);
    bearingArc(p, Q, journey.b2, 30, colours::tool, {journey.b2, mod360(journey.b1 + 180)});
    if (result) {
        const double length = norm(R - P);
        const QPointF v = unitVector(R - P);
        p.setPen(strokePaint(paintColour(colours::amber), 2));
        for (double a = 0; a < length; a += 10) p.drawLine(P + a * v, P + std::min(a + 6, length) * v);
        bearingArc(p, P, journey.bearingOfR(), 62, colours::amber, {journey.b1, journey.bearingOfR(), firstLabel});
        drawText(p, placesText(journey.distance(), 2) + QStringLiteral(" km"), (P + R) / 2 + 16 * QPointF(v.y(), -v.x()),
                 colours::amber, 12.5);
        north(p, R);
    }
    for (const auto& [at, name] : {std::pair{P, "P"}, std::pair{Q, "Q"}, std::pair{R, "R"}}) {
        dot(p, at, 4.5, colours::ink);
        drawText(p, QString::fromLatin1(name), at + QPointF(-16, 14), colours::ink, 15);
    }
    p.restore();
}

void drawGeometryTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF left(c.cx - 80, c.h - 26), right(c.cx + 84, c.h - 26);
    c.stroke(left, right, c.line);
    c.stroke(left, left + 120 * QPointF(std::cos(60 * kRadian), -std::sin(60 * kRadian)), c.faint);
    p.setPen(c.goldLine);
    p.setBrush(Qt::NoBrush);
    screenArc(p, left, 60, 0, 70);
    const QPointF pencil = left + 60 * QPointF(std::cos(40 * kRadian), -std::sin(40 * kRadian));
    const QPointF needle(c.cx + 50, c.h - 26);
    const QPointF hinge((pencil.x() + needle.x()) / 2 + 6, std::min(pencil.y(), needle.y()) - 44);
    c.stroke(hinge, needle, c.line);
    c.stroke(hinge, pencil, c.line);
    QPen handle = c.line;
    handle.setWidthF(7);
    c.stroke(hinge, hinge - QPointF(0, 14), handle);
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawEllipse(pencil, 4.5, 4.5);
    p.restore();
}

} // namespace qb::geometry
