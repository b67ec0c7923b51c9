#include "quillbrook_desktop/screens/tools/gas/gas_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace qb::gas {

namespace {

constexpr QRgb kCool = 0xFFE0F2FE;
constexpr QRgb kWarm = 0xFFFEE2E2;
constexpr QRgb kBlue = 0xFF0284C7;
constexpr QRgb kSlate = 0xFF64748B;
constexpr QRgb kRod = 0xFF94A3B8;
constexpr QRgb kTeal = 0xFF0E7490;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

QColor blend(QRgb a, QRgb b, double t) {
    const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// One line of bold text centred on `at` both ways.
void text(QPainter& p, const QString& s, const QPointF& at, const QColor& colour, double size) {
    const LabelPainter label = labelPainter(s, colour, size, 700);
    label.paint(p, at - QPointF(label.width() / 2, label.height() / 2));
}

void paintGraph(QPainter& p, const GasLayout& l, const GasGraph& g) {
    const double xg = l.xg, yg = l.yg, xe = l.xe;
    const auto x = [&](double u) { return xg + (xe - xg) * u / g.acrossEnd; };
    const auto y = [&](double v) { return yg - (yg - 30) * v / g.upEnd; };
    const QColor grey = rgba(colours::grey);
    p.setPen(strokePaint(rgba(colours::dark), 2));
    p.drawLine(QPointF(xg, 30), QPointF(xg, yg));
    p.drawLine(QPointF(xg, yg), QPointF(xe, yg));
    text(p, QStringLiteral("0"), QPointF(xg - 8, yg + 10), grey, 11);
    text(p, g.up, QPointF(xg + 30, 12), grey, 12);
    text(p, g.across, QPointF(xe - 24, yg + 30), grey, 12);
    p.setPen(QPen(grey, 1));
    for (double u : g.acrossTicks) {
        p.drawLine(QPointF(x(u), yg), QPointF(x(u), yg + 4));
        text(p, g3Trimmed(u), QPointF(x(u), yg + 13), grey, 11);
    }
    for (double v : g.upTicks) {
        p.drawLine(QPointF(xg - 4, y(v)), QPointF(xg, y(v)));
        text(p, g3Trimmed(v), QPointF(xg - 18, y(v)), grey, 11);
    }
    // Pressures beyond the scale are cut off at its top.
    p.save();
    p.setClipRect(QRectF(QPointF(xg, 26), QPointF(xe + 4, yg)));
    QPolygonF line;
    for (const QPointF& point : g.line) line << QPointF(x(point.x()), y(point.y()));
    p.setPen(strokePaint(rgba(kTeal), 3, true));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    text(p, g.caption, QPointF((xg + xe) / 2, 36), rgba(kTeal), 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::red));
    p.drawEllipse(QPointF(x(g.marker.x()), y(g.marker.y())), 7, 7);
    p.restore();
}

// Everything but the particles.
void paintStill(QPainter& p, const GasLayout& l, const Gas& gas, GasLaw law) {
    const double xc = l.xc, yb = l.yb, xp = l.xp;
    p.fillRect(QRectF(QPointF(20, 40), QPointF(xp, yb)), blend(kCool, kWarm, l.warmth));
    QPainterPath cylinder(QPointF(xc, 40));
    cylinder.lineTo(20, 40);
    cylinder.lineTo(20, yb);
    cylinder.lineTo(xc, yb);
    p.setPen(strokePaint(rgba(colours::dark), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cylinder);
    p.fillRect(QRectF(QPointF(xp, 42), QPointF(xp + 12, yb - 2)), rgba(kSlate));
    const double middle = (40 + yb) / 2;
    p.fillRect(QRectF(QPointF(xp + 12, middle - 4), QPointF(xc + 18, middle + 4)), rgba(kRod));
    text(p, g3Trimmed(gas.volume) + QStringLiteral(" dm\u00B3"), QPointF((20 + xp) / 2, yb + 16), rgba(colours::grey), 13);

    // The gauge: a tick every 50 kPa from lower left over the top.
    const QPointF c = l.gauge;
    p.setPen(QPen(rgba(colours::dark), 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 44, 44);
    const auto at = [&](double angle, double r) { return c + QPointF(std::cos(angle), std::sin(angle)) * r; };
    p.setPen(QPen(rgba(colours::grey), 1.5));
    for (int i = 0; i <= 8; ++i) {
        const double angle = (0.75 + 1.5 * i / 8) * std::numbers::pi;
        p.drawLine(at(angle, 36), at(angle, 42));
    }
    p.setPen(strokePaint(rgba(colours::red), 3));
    p.drawLine(c, at(l.needle, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::dark));
    p.drawEllipse(c, 4, 4);
    text(p, g3Trimmed(gas.pressure) + QStringLiteral(" kPa"), c + QPointF(0, 60), rgba(colours::dark), 14);
    text(p, g3Trimmed(gas.temperature) + QStringLiteral(" K"), QPointF(194, yb + 100), blend(kBlue, colours::red, l.warmth), 14);
    if (l.graph) paintGraph(p, l, gasGraph(law, gas));
}

} // namespace

void paintGas(QPainter& p, const QSizeF& size, const Gas& gas, GasLaw law, const std::vector<Particle>& particles,
              CachedLayer* still) {
    const GasLayout l = gasLayout(size, gas);
    if (!l.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (still) {
        const QString key = QString::number(gas.pressure, 'g', 17) + u',' + QString::number(gas.volume, 'g', 17) + u',' +
                            QString::number(gas.temperature, 'g', 17) + u',' + lawKey(law);
        still->paint(p, QRectF(QPointF(), size), key, [&](QPainter& q) { paintStill(q, l, gas, law); });
    } else {
        paintStill(p, l, gas, law);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(blend(kBlue, colours::red, l.warmth));
    for (const Particle& particle : particles) p.drawEllipse(l.particleAt(particle.p), 4, 4);
    p.restore();
}

void drawGasTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    QPainterPath cylinder(QPointF(cx + 96, 26));
    cylinder.lineTo(cx - 96, 26);
    cylinder.lineTo(cx - 96, h - 26);
    cylinder.lineTo(cx + 96, h - 26);
    QPen line = c.line;
    line.setWidthF(4);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cylinder);
    p.fillRect(QRectF(QPointF(cx + 30, 30), QPointF(cx + 40, h - 30)), c.solid);
    c.stroke(QPointF(cx + 40, h / 2), QPointF(cx + 110, h / 2), line);
    p.setPen(Qt::NoPen);
    const auto points = tileParticles();
    for (std::size_t i = 0; i < points.size(); ++i) {
        p.setBrush(i % 2 == 0 ? QBrush(QColor::fromRgba(0xFFFFD27A)) : c.ghost);
        p.drawEllipse(QPointF(cx - 84 + 102 * points[i].x(), 38 + (h - 76) * points[i].y()), 5, 5);
    }
    p.restore();
}

} // namespace qb::gas
