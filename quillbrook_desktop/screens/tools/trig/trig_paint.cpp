#include "quillbrook_desktop/screens/tools/trig/trig_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb::trig {

namespace {

QColor c(QRgb rgba) { return QColor::fromRgba(rgba); }

TrigLabel tp(const QString& text, QRgb colour, double size, int weight = 700) { return trig::tp(text, c(colour), size, weight); }

double length(const QPointF& v) { return std::hypot(v.x(), v.y()); }
QPointF unit(const QPointF& v) {
    const double l = length(v);
    return l > 0 ? v / l : QPointF(0, 0);
}

// An angle brought into (−π, π] by steps of 2π.
double wrapped(double a) {
    while (a > kPi) a -= 2 * kPi;
    while (a <= -kPi) a += 2 * kPi;
    return a;
}

// Qt's arc angle (degrees, anticlockwise on screen) of a canvas direction.
double qtAngle(const QPointF& v) { return std::atan2(-v.y(), v.x()) * 180 / kPi; }

QRectF around(const QPointF& centre, double r) { return {centre.x() - r, centre.y() - r, 2 * r, 2 * r}; }

void drawScene(QPainter& p, Scene scene, const QPointF& p0, const QPointF& p1, const QPointF& p2, double g, double b,
               double theta) {
    if (scene == Scene::elevation) {
        p.setPen(strokePaint(c(colours::ink), 2));
        p.drawLine(QPointF(p0.x() - 70, p0.y()), QPointF(p1.x() + 90, p0.y()));
        p.setPen(strokePaint(c(colours::pale), 1.5));
        for (double t = p0.x() - 64; t < p1.x() + 90; t += 16) p.drawLine(QPointF(t, p0.y() + 2), QPointF(t - 8, p0.y() + 10));
        p.setPen(QPen(c(colours::ink), 1.5));
        p.setBrush(c(0xFFE2E8F0));
        p.drawRect(QRectF(p2.x(), p2.y(), 36, p0.y() - p2.y()));
        p.setPen(Qt::NoPen);
        p.setBrush(c(0xFF94A3B8));
        for (double top = p2.y() + 14; top < p0.y() - 12; top += 22) p.drawRect(QRectF(p1.x() + 12, top, 12, 9));
        person(p, p0 + QPointF(-18, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(c(colours::ink));
        p.drawEllipse(p0, 5, 5);
        place(p, tp(QStringLiteral("angle of\nelevation"), colours::amber, 12.5), p0 + QPointF(-30, -32), QPointF(-1, -1));
        return;
    }
    if (scene != Scene::depression) return;
    p.setPen(Qt::NoPen);
    p.setBrush(c(0xFFBAE6FD));
    p.drawRect(QRectF(QPointF(p0.x() - 70, p0.y()), QPointF(p1.x(), p0.y() + 18)));
    p.setPen(QPen(c(0xFF8A6D3B), 1.5));
    p.setBrush(c(0xFFE7D8BC));
    p.drawPolygon(QPolygonF{p1 + QPointF(0, 18), p1, p2, QPointF(p1.x() + 76, p2.y()), QPointF(p1.x() + 96, p0.y() + 18)});
    p.setPen(Qt::NoPen);
    p.setBrush(c(0xFF8A4B2A));
    p.drawPolygon(QPolygonF{p0 + QPointF(-22, -3), p0 + QPointF(22, -3), p0 + QPointF(15, 8), p0 + QPointF(-15, 8)});
    p.setPen(strokePaint(c(colours::ink), 2));
    p.drawLine(p0 + QPointF(-4, -3), p0 + QPointF(-4, -30));
    p.setPen(QPen(c(colours::ink), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{p0 + QPointF(-6, -28), p0 + QPointF(-6, -7), p0 + QPointF(-22, -8)});
    p.setBrush(Qt::NoBrush);
    const QPointF left = p2 - QPointF(std::max(0.55 * g, 80.0), 0);
    p.setPen(strokePaint(c(colours::grey), 1.6));
    dashed(p, p2, left);
    place(p, tp(QStringLiteral("horizontal"), colours::grey, 12.5, 600), left + QPointF(0, 6), QPointF(1, 1));
    const double rho = std::min(0.45 * b, 46.0);
    p.setPen(strokePaint(c(colours::amber), 2.5));
    p.drawArc(around(p2, rho), 180 * 16, int(std::lround(theta * 16)));
    place(p, tp(QStringLiteral("angle of depression ") + n(theta) + u8s("°"), colours::amber, 12.5), p2 + QPointF(-rho - 4, -6),
          QPointF(-1, -1));
    person(p, p2 + QPointF(18, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::ink));
    p.drawEllipse(p2, 5, 5);
}

// The graphs' still parts: the ±1 lines, axes, ticks, curves and legend.
void paintGraphStill(QPainter& p, const QRectF& g) {
    const double y0 = g.center().y(), k = (g.height() / 2) / 1.15;
    const auto x = [&](double a) { return g.left() + a * g.width() / 360; };
    QPen faint = strokePaint(c(colours::pale), 1);
    p.setPen(faint);
    for (double y : {y0 - k, y0 + k}) dashed(p, QPointF(g.left(), y), QPointF(g.right(), y));
    place(p, tp(QStringLiteral("1"), colours::grey, 12, 600), QPointF(g.left() - 6, y0 - k), QPointF(-1, 0));
    place(p, tp(u8s("−1"), colours::grey, 12, 600), QPointF(g.left() - 6, y0 + k), QPointF(-1, 0));
    const QPen axis = strokePaint(c(colours::grey), 1.5);
    p.setPen(axis);
    p.drawLine(QPointF(g.left(), y0), QPointF(g.right(), y0));
    p.drawLine(QPointF(g.left(), g.top()), QPointF(g.left(), g.bottom()));
    for (double a : {90.0, 180.0, 270.0, 360.0}) {
        p.setPen(axis);
        p.drawLine(QPointF(x(a), y0 - 4), QPointF(x(a), y0 + 4));
        place(p, tp(n(a) + u8s("°"), colours::grey, 12, 600), QPointF(x(a), g.bottom() + 6), QPointF(0, 1));
    }
    for (int curve = 0; curve < 2; ++curve) {
        QPolygonF line;
        for (int i = 0; i <= 180; ++i) {
            const double a = 2.0 * i, t = radians(a);
            line << QPointF(x(a), y0 - k * (curve == 0 ? std::sin(t) : std::cos(t)));
        }
        p.setPen(strokePaint(c(curve == 0 ? colours::red : colours::blue), 2.5, true));
        p.drawPolyline(line);
    }
    const double y = g.top() - 14;
    for (int i = 0; i < 2; ++i) {
        const QRgb colour = i == 0 ? colours::red : colours::blue;
        const double x0 = g.right() - 120 + 62 * i;
        p.setPen(strokePaint(c(colour), 3));
        p.drawLine(QPointF(x0, y), QPointF(x0 + 16, y));
        place(p, tp(i == 0 ? u8s("sin θ") : u8s("cos θ"), colour, 12.5), QPointF(x0 + 20, y), QPointF(1, 0));
    }
}

} // namespace

TrigLabel tp(const QString& text, const QColor& colour, double size, int weight) {
    TrigLabel label;
    label.size = size;
    for (const QString& line : text.split(u'\n')) {
        label.lines.push_back(labelPainter(line, colour, size, weight));
        label.width = std::max(label.width, label.lines.back().width());
    }
    label.height = double(label.lines.size()) * 1.25 * size;
    return label;
}

void TrigLabel::paint(QPainter& p, const QPointF& topLeft) const {
    const double step = 1.25 * size;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].paint(p, topLeft + QPointF((width - lines[i].width()) / 2, double(i) * step + (step - lines[i].height()) / 2));
}

void dashed(QPainter& p, const QPointF& a, const QPointF& b) {
    const QPointF d = b - a;
    const double total = length(d);
    if (!(total > 0) || !std::isfinite(total)) return;
    const QPointF u = d / total;
    for (double at = 0; at < total; at += 14) p.drawLine(a + u * at, a + u * std::min(at + 8, total));
}

void place(QPainter& p, const TrigLabel& text, const QPointF& at, const QPointF& direction) {
    const double x = direction.x() > 0.35 ? at.x() : direction.x() < -0.35 ? at.x() - text.width : at.x() - text.width / 2;
    const double y = direction.y() > 0.35 ? at.y() : direction.y() < -0.35 ? at.y() - text.height : at.y() - text.height / 2;
    text.paint(p, QPointF(x, y));
}

void person(QPainter& p, const QPointF& feet) {
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::ink));
    p.drawEllipse(feet + QPointF(0, -31), 5.5, 5.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::ink), 2));
    p.drawLine(feet + QPointF(0, -25), feet + QPointF(0, -11));
    p.drawLine(feet + QPointF(0, -11), feet + QPointF(-5, 0));
    p.drawLine(feet + QPointF(0, -11), feet + QPointF(5, 0));
    p.drawLine(feet + QPointF(-6, -20), feet + QPointF(6, -20));
}

void paintRight(QPainter& p, const QSizeF& size, const RightTriangle& t, Scene scene) {
    const double w = size.width(), h = size.height();
    const double e = scene == Scene::triangle ? 0 : 90;
    const double across = t.of(TriSide::adjacent), up = t.of(TriSide::opposite);
    const double k = std::min((w - 200 - e) / across, (h - 128) / up);
    if (!(k > 0) || !std::isfinite(k)) return;
    const double g = k * across, b = k * up;
    const QPointF p0((w - e - g) / 2, (h + b) / 2);
    const QPointF p1 = p0 + QPointF(g, 0), p2 = p1 - QPointF(0, b);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    drawScene(p, scene, p0, p1, p2, g, b, t.theta);
    p.setBrush(Qt::NoBrush);

    const auto width = [&](TriSide side) { return side == t.known ? 5.0 : 3.0; };
    p.setPen(strokePaint(c(colours::tool), width(TriSide::hypotenuse)));
    if (scene == Scene::triangle) p.drawLine(p0, p2);
    else dashed(p, p0, p2);
    p.setPen(strokePaint(c(colours::red), width(TriSide::opposite)));
    p.drawLine(p2, p1);
    p.setPen(strokePaint(c(colours::blue), width(TriSide::adjacent)));
    p.drawLine(p0, p1);
    p.setPen(strokePaint(c(colours::ink), 1.6));
    p.drawPolyline(QPolygonF{p1 + QPointF(-14, 0), p1 + QPointF(-14, -14), p1 + QPointF(0, -14)});

    const double r = std::min(0.4 * g, 46.0);
    p.setPen(strokePaint(c(colours::amber), 2.5));
    p.drawArc(around(p0, r), 0, int(std::lround(t.theta * 16)));
    const double theta = radians(t.theta);
    const QString angle = (scene == Scene::triangle ? u8s("θ = ") : QString()) + n(t.theta) + u8s("°");
    if (t.theta >= 18) place(p, tp(angle, colours::amber, 13), p0 + (r + 8) * dir(-theta / 2), QPointF(1, 0));
    else place(p, tp(angle, colours::amber, 13), p0 + (r + 6) * dir(-theta), QPointF(1, -1));

    const SideNames names = sideNames(scene);
    const QString unit = sceneUnit(scene);
    const auto label = [&](TriSide side, QRgb colour) {
        return tp(names[std::size_t(side)] + (side == t.known ? QStringLiteral(" (given)") : QString()) + u'\n' +
                      fx(t.of(side), 2) + u' ' + unit,
                  colour, 13.5);
    };
    place(p, label(TriSide::adjacent, colours::blue),
          QPointF((p0.x() + p1.x()) / 2, p0.y() + (scene == Scene::triangle ? 10 : 24)), QPointF(0, 1));
    const double midY = (p1.y() + p2.y()) / 2;
    if (scene == Scene::depression) place(p, label(TriSide::opposite, colours::red), QPointF(p1.x() - 12, midY), QPointF(-1, 0));
    else
        place(p, label(TriSide::opposite, colours::red),
              QPointF(p1.x() + (scene == Scene::elevation ? 46 : 12), midY), QPointF(1, 0));
    const QPointF normal = QPointF(-b, -g) / std::hypot(b, g);
    place(p, label(TriSide::hypotenuse, colours::tool), (p0 + p2) / 2 + 12 * normal, normal);
    p.restore();
}

void paintAny(QPainter& p, const QSizeF& size, const SolvedTriangle& t) {
    const double w = size.width(), h = size.height();
    if (!t.valid) {
        if (w <= 0 || h <= 0) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        place(p, tp(QStringLiteral("No triangle: the two shorter sides\ncannot reach past the longest."), colours::grey, 16, 600),
              QPointF(w / 2, h / 2), QPointF(0, 0));
        p.restore();
        return;
    }
    const double a = t.sides[0], cSide = t.sides[2], angleB = radians(t.angles[1]);
    const std::array<QPointF, 3> model{QPointF(cSide * std::cos(angleB), -cSide * std::sin(angleB)), QPointF(0, 0),
                                       QPointF(a, 0)};
    double minX = model[0].x(), maxX = minX, minY = model[0].y(), maxY = minY;
    for (const QPointF& m : model) {
        minX = std::min(minX, m.x()), maxX = std::max(maxX, m.x());
        minY = std::min(minY, m.y()), maxY = std::max(maxY, m.y());
    }
    const double spanX = maxX - minX, spanY = std::max(maxY - minY, 1e-6);
    const double k = std::min((w - 160) / spanX, (h - 160) / spanY);
    if (!(k > 0) || !std::isfinite(k)) return;
    std::array<QPointF, 3> v;
    for (std::size_t i = 0; i < 3; ++i)
        v[i] = QPointF((model[i].x() - minX) * k + (w - spanX * k) / 2, (model[i].y() - minY) * k + (h - spanY * k) / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::fill));
    p.drawPolygon(QPolygonF{v[0], v[1], v[2]});
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::ink), 2.5, true));
    p.drawPolygon(QPolygonF{v[0], v[1], v[2]});

    const QPointF centroid = (v[0] + v[1] + v[2]) / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const QPointF at = v[i], next = v[(i + 1) % 3], other = v[(i + 2) % 3];
        const QPointF o = unit(at - centroid);
        const QString capital(QChar(char('A' + i)));
        const bool angleGiven = t.isGiven(capital);
        const QRgb angleColour = angleGiven ? colours::ink : colours::tool;
        const TrigLabel letter = tp(capital, colours::ink, 18, 800);
        const TrigLabel value =
            tp(u8s("  ") + (angleGiven ? n(t.angles[i]) : fx(t.angles[i], 1)) + u8s("°"), angleColour, 14, 800);
        // The capital and its angle placed together as one label.
        const double wide = letter.width + value.width, tall = std::max(letter.height, value.height);
        const QPointF spot = at + 14 * o;
        const double x = o.x() > 0.35 ? spot.x() : o.x() < -0.35 ? spot.x() - wide : spot.x() - wide / 2;
        const double y = o.y() > 0.35 ? spot.y() : o.y() < -0.35 ? spot.y() - tall : spot.y() - tall / 2;
        letter.paint(p, QPointF(x, y + (tall - letter.height) / 2));
        value.paint(p, QPointF(x + letter.width, y + (tall - value.height) / 2));

        const double radius = std::min(0.3 * std::min(length(next - at), length(other - at)), 28.0);
        const double start = qtAngle(next - at);
        const double sweep = wrapped(radians(qtAngle(other - at) - start)) * 180 / kPi;
        QPainterPath arc;
        arc.arcMoveTo(around(at, radius), start);
        arc.arcTo(around(at, radius), start, sweep);
        p.setPen(strokePaint(c(angleColour), 2));
        p.drawPath(arc);

        const QString small = capital.toLower();
        const bool sideGiven = t.isGiven(small);
        const QPointF middle = (next + other) / 2;
        const QPointF out = unit(middle - centroid);
        place(p,
              tp(small + QStringLiteral(" = ") + (sideGiven ? n(t.sides[i]) : fx(t.sides[i], 2)) + QStringLiteral(" cm"),
                 sideGiven ? colours::ink : colours::tool, 14),
              middle + 10 * out, out);
    }
    p.restore();
}

void paintCircle(QPainter& p, const CircleLayout& layout, const AngleReading& reading, CachedLayer* still) {
    const double theta = reading.degrees, r = layout.r;
    const QPointF centre = layout.c;
    const int quadrant = reading.quadrant();
    const bool axis = reading.onAxis();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (r > 0 && std::isfinite(r)) {
        if (!axis) {
            p.setPen(Qt::NoPen);
            p.setBrush(c(colours::shade));
            p.drawPie(around(centre, r), (quadrant - 1) * 90 * 16, 90 * 16);
            p.setBrush(Qt::NoBrush);
        }
        const QPen axisPen = strokePaint(c(colours::grey), 1.5);
        p.setPen(axisPen);
        p.drawLine(QPointF(centre.x() - r - 26, centre.y()), QPointF(centre.x() + r + 26, centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() - r - 26), QPointF(centre.x(), centre.y() + r + 26));
        p.setPen(QPen(c(colours::ink), 2));
        p.drawEllipse(centre, r, r);
        const struct {
            const char* text;
            QPointF at, direction;
        } numbers[] = {{"1", centre + QPointF(r, 0), QPointF(1, 1)},
                       {"−1", centre + QPointF(-r, 0), QPointF(-1, 1)},
                       {"1", centre + QPointF(0, -r), QPointF(1, -1)},
                       {"−1", centre + QPointF(0, r), QPointF(1, 1)}};
        for (const auto& number : numbers)
            place(p, tp(u8s(number.text), colours::grey, 12, 600), number.at + 4 * unit(number.direction), number.direction);
        const struct {
            const char* text;
            QPointF direction;
        } letters[] = {{"All", {1, -1}}, {"Sin", {-1, -1}}, {"Tan", {-1, 1}}, {"Cos", {1, 1}}};
        for (int q = 1; q <= 4; ++q) {
            const auto& letter = letters[q - 1];
            const bool lit = !axis && q == quadrant;
            const TrigLabel text = tp(u8s(letter.text), lit ? c(colours::green) : paintColour(colours::grey, 0.5), 15, 800);
            place(p, text, centre + letter.direction * 0.62 * r, QPointF(0, 0));
        }

        const double t = radians(theta);
        const QPointF pt = centre + QPointF(std::cos(t), -std::sin(t)) * r;
        const QPointF foot(pt.x(), centre.y());
        const double beta = (quadrant == 2 || quadrant == 3) ? kPi : 0;
        const double sigma = wrapped(std::atan2(pt.y() - centre.y(), pt.x() - centre.x()) - beta);
        if (quadrant >= 2 && !axis) {
            p.setPen(axisPen);
            p.drawArc(around(centre, 0.16 * r), 0, int(std::lround(theta * 16)));
            place(p, tp(u8s("θ"), colours::grey, 13), centre + (0.16 * r + 6) * dir(-t / 2), dir(-t / 2));
        }
        if (theta > 0 && theta < 360 && (!axis || theta == 90 || theta == 270)) {
            p.setPen(strokePaint(c(colours::amber), 2.5));
            p.drawArc(around(centre, 0.3 * r), int(std::lround(-beta * 180 / kPi * 16)),
                      int(std::lround(-sigma * 180 / kPi * 16)));
            const QPointF d = dir(beta + sigma / 2);
            place(p, tp((quadrant == 1 ? u8s("θ = ") : QString()) + n(reading.acute()) + u8s("°"), colours::amber, 13),
                  centre + (0.3 * r + 6) * d, d);
        }
        p.setPen(strokePaint(c(colours::blue), 4));
        p.drawLine(centre, foot);
        p.setPen(strokePaint(c(colours::red), 4));
        p.drawLine(foot, pt);
        p.setPen(strokePaint(c(colours::ink), 2.5));
        p.drawLine(centre, pt);
        p.setPen(Qt::NoPen);
        p.setBrush(c(colours::ink));
        p.drawEllipse(pt, 7, 7);
        p.setBrush(Qt::NoBrush);
        place(p,
              tp(QStringLiteral("P(") + fx(std::cos(t), 2) + QStringLiteral(", ") + fx(std::sin(t), 2) + u')', colours::ink,
                 13.5),
              pt + 12 * dir(-t), dir(-t));
        if (std::abs(pt.y() - centre.y()) > 24) {
            const bool right = pt.x() >= centre.x();
            place(p, tp(u8s("sin θ"), colours::red, 12.5),
                  QPointF(pt.x() + (right ? 8 : -8), (pt.y() + centre.y()) / 2), QPointF(right ? 1 : -1, 0));
        }
        if (std::abs(pt.x() - centre.x()) > 34) {
            const bool below = pt.y() <= centre.y();
            place(p, tp(u8s("cos θ"), colours::blue, 12.5),
                  QPointF((centre.x() + pt.x()) / 2, centre.y() + (below ? 6 : -6)), QPointF(0, below ? 1 : -1));
        }
    }

    const QRectF g = layout.graph;
    if (g.height() > 0 && g.width() > 0 && std::isfinite(g.width()) && std::isfinite(g.height())) {
        // The legend stands above the graph and the tick labels below it.
        const QRectF region = g.adjusted(-40, -30, 40, 30);
        if (still)
            still->paint(p, region, layerKey({g.left(), g.top(), g.width(), g.height()}),
                         [&](QPainter& q) { paintGraphStill(q, g); });
        else paintGraphStill(p, g);
        const double y0 = g.center().y(), k = (g.height() / 2) / 1.15;
        const double x = g.left() + theta * g.width() / 360;
        const double t = radians(theta);
        p.setPen(QPen(paintColour(colours::ink, 0.35), 1.5));
        p.drawLine(QPointF(x, g.top()), QPointF(x, g.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(c(colours::red));
        p.drawEllipse(QPointF(x, y0 - k * std::sin(t)), 6, 6);
        p.setBrush(c(colours::blue));
        p.drawEllipse(QPointF(x, y0 - k * std::cos(t)), 6, 6);
    }
    p.restore();
}

void drawTrigTile(ToolArtCanvas& canvas) {
    QPainter& p = canvas.p;
    const double cx = canvas.cx, h = canvas.h, cy = canvas.cy;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF left(cx - 118, h - 30), corner(cx - 14, h - 30), top(cx - 14, 30);
    p.setPen(canvas.line);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF{left, corner, top});
    p.setPen(canvas.faint);
    p.drawPolyline(QPolygonF{corner + QPointF(-14, 0), corner + QPointF(-14, -14), corner + QPointF(0, -14)});
    p.setPen(canvas.goldLine);
    const double slope = qtAngle(top - left);
    p.drawArc(around(left, 26), 0, int(std::lround(slope * 16)));
    QPolygonF wave;
    for (int i = 0; i <= 40; ++i) wave << QPointF(cx + 10 + 96.0 * i / 40, cy - 26 * std::sin(2 * kPi * i / 40));
    p.drawPolyline(wave);
    p.restore();
}

} // namespace qb::trig
