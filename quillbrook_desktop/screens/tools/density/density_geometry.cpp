#include "quillbrook_desktop/screens/tools/density/density_geometry.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::density {

namespace {
bool room(double w, double h) { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
QPointF polar(const QPointF& c, double r, double degrees) {
    return {c.x() + r * std::cos(radians(degrees)), c.y() + r * std::sin(radians(degrees))};
}
} // namespace

TankLayout tankLayout(double w, double h, const Immersed& body, double lengthCm, double heightCm) {
    TankLayout t;
    if (!room(w, h)) return t;
    t.tank = QRectF(QPointF(0.12 * w, 0.14 * h), QPointF(0.88 * w, 0.88 * h));
    t.surface = t.tank.top() + t.tank.height() / 4;
    t.scale = std::min(t.tank.width() * 0.5 / 10, t.tank.height() * 0.55 / 10);
    const double bw = lengthCm * t.scale, bh = heightCm * t.scale;
    t.floats = !body.sinks();
    const double top = t.floats ? t.surface - (1 - body.solid.density / body.liquid.density) * bh
                                : t.tank.bottom() - bh - 2;
    t.block = QRectF(t.tank.center().x() - bw / 2, top, bw, bh);
    t.underPercent = body.solid.density / body.liquid.density * 100;
    t.drawn = true;
    return t;
}

DepthLayout depthLayout(double w, double h, const Substance& liquid, double depthM) {
    DepthLayout d;
    if (!room(w, h)) return d;
    const double p = liquid.density * depthM * kG;
    d.jar = QRectF(QPointF(0.1 * w, 0.1 * h), QPointF(0.55 * w, 0.9 * h));
    d.surface = d.jar.top() + 20;
    d.metre = d.jar.bottom() - d.surface - 6;
    d.scaleDrawn = d.metre > 0;
    if (d.scaleDrawn) {
        for (int cm = 0; cm <= 100; cm += 10) {
            const double y = d.surface + d.metre * cm / 100;
            d.scaleTicks.push_back({QLineF(d.jar.left() - 10, y, d.jar.left(), y), cm});
        }
        d.probe = QPointF(d.jar.center().x(), d.surface + d.metre * depthM);
        d.arrowLength = safeClamp(p / 13600, 0, 1);
        for (int k = 0; k < 8; ++k) {
            const double angle = 45.0 * k;
            const QPointF outer = polar(d.probe, 22 + 26 * d.arrowLength, angle);
            const QPointF tip = polar(d.probe, 14, angle);
            const QPointF base = polar(d.probe, 20, angle);
            const QPointF across = polar(QPointF(0, 0), 3.5, angle + 90);
            d.arrows.push_back({QLineF(outer, tip), {tip, base + across, base - across}});
        }
    }
    d.centre = QPointF(0.78 * w, 0.42 * h);
    d.radius = std::min(0.16 * w, 90.0);
    d.gaugeDrawn = d.radius > 10;
    if (d.gaugeDrawn) {
        for (int k = 0; k <= 7; ++k) {
            const double angle = 135 + k / 7.0 * 270;
            d.ticks.push_back({QLineF(polar(d.centre, d.radius - 10, angle), polar(d.centre, d.radius, angle)),
                               polar(d.centre, d.radius - 22, angle), 2 * k});
        }
        d.needleFraction = safeClamp(p / 14000, 0, 1);
        d.needle = QLineF(d.centre, polar(d.centre, d.radius - 14, 135 + d.needleFraction * 270));
    }
    d.offScale = p > 14000;
    d.drawn = true;
    return d;
}

double fullScale(double weight) {
    // A weight a hair over a whole 10 N by binary rounding stays on it.
    const double tens = std::ceil(weight / kG - 1e-9);
    return std::max(tens * kG, 10.0);
}

BalanceLayout balanceLayout(double w, double h, const Immersed& body) {
    BalanceLayout b;
    if (!room(w, h)) return b;
    b.x0 = 0.4 * w;
    b.balance = QRectF(QPointF(b.x0 - 22, 14), QPointF(b.x0 + 22, 0.32 * h + 14));
    b.fullScale = fullScale(body.weight());
    b.scaleLength = 0.32 * h - 28;
    if (b.scaleLength > 0)
        for (int k = 0; k <= 5; ++k) {
            const double value = b.fullScale * k / 5;
            b.ticks.push_back({28 + b.scaleLength * k / 5, value});
        }
    b.pointerY = 28 + std::max(b.scaleLength, 0.0) * body.apparentWeight() / b.fullScale;
    const double cm3 = body.volume * 1e6;
    b.side = 64 * std::cbrt(std::max(cm3, 0.0)) / std::cbrt(500.0);
    b.rim = 0.5 * h;
    b.surface = b.rim + 10;
    b.floor = 0.92 * h;
    b.left = b.x0 - 70;
    b.right = b.x0 + 70;
    const double top = body.sinks() ? b.floor - 30 - b.side
                                    : b.surface - (1 - body.solid.density / body.liquid.density) * b.side;
    b.body = QRectF(b.x0 - b.side / 2, top, b.side, b.side);
    b.beaker = QRectF(QPointF(b.x0 + 110, b.floor - 90), QPointF(b.x0 + 180, b.floor));
    b.fill = safeClamp(body.overflowGrams() / 600, 0, 1);
    b.drawn = true;
    return b;
}

} // namespace qb::density
