#include "quillbrook_desktop/screens/tools/density/density_paint.h"

#include "quillbrook_desktop/screens/tools/density/density_geometry.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

namespace qb::density {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kWall = 0xFF64748B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kRed = 0xFFB91C1C;
constexpr QRgb kWaterBlue = 0xFF0369A1;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

QColor faded(QRgb c, double opacity) {
    QColor colour = rgba(c);
    colour.setAlphaF(opacity);
    return colour;
}

// An open vessel: up one side, across the floor, up the other.
void vessel(QPainter& p, const QRectF& r, double top, const QPen& pen) {
    QPainterPath path;
    path.moveTo(r.left(), top);
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.right(), top);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPen plain(QRgb colour, double width) {
    QPen pen(rgba(colour), width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void fillRect(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(r);
}

} // namespace

void paintTank(QPainter& p, const QSizeF& size, const Immersed& body, double lengthCm, double heightCm) {
    const TankLayout t = tankLayout(size.width(), size.height(), body, lengthCm, heightCm);
    if (!t.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    fillRect(p, QRectF(QPointF(t.tank.left(), t.surface), t.tank.bottomRight()), faded(body.liquid.colour, 0.8));
    vessel(p, t.tank, t.tank.top(), plain(kWall, 3));

    p.setPen(plain(kInk, 1.6));
    p.setBrush(rgba(body.solid.colour));
    p.drawRect(t.block);
    if (t.floats) {
        p.setPen(strokePaint(rgba(kWaterBlue), 2));
        p.drawLine(QPointF(t.block.left() - 14, t.surface), QPointF(t.block.right() + 14, t.surface));
        const LabelPainter under = labelPainter(n(t.underPercent, 0) + QStringLiteral("% under"), rgba(kWaterBlue), 13);
        under.paint(p, QPointF(t.block.right() + 18, (t.surface + t.block.bottom()) / 2 - under.height() / 2));
    }
    const LabelPainter name = labelPainter(body.liquid.name.toLower(), rgba(kInk), 13);
    name.paint(p, QPointF(t.tank.left() + 12, t.tank.bottom() - 26));
    const LabelPainter title =
        labelPainter(body.solid.name + (t.floats ? QStringLiteral(" floats in ") : QStringLiteral(" sinks in ")) +
                         body.liquid.name.toLower(),
                     rgba(kInk), 15);
    title.paint(p, QPointF(size.width() / 2 - title.width() / 2, 10));
    p.restore();
}

void paintDepth(QPainter& p, const QSizeF& size, const Substance& liquid, double depthM) {
    const DepthLayout d = depthLayout(size.width(), size.height(), liquid, depthM);
    if (!d.drawn) return;
    const double pressure = liquid.density * depthM * kG;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (d.surface < d.jar.bottom())
        fillRect(p, QRectF(QPointF(d.jar.left(), d.surface), d.jar.bottomRight()), faded(liquid.colour, 0.85));
    vessel(p, d.jar, d.jar.top(), plain(kWall, 3));

    if (d.scaleDrawn) {
        p.setPen(strokePaint(rgba(kWall), 1.4));
        for (const auto& [tick, cm] : d.scaleTicks) p.drawLine(tick);
        for (const auto& [tick, cm] : d.scaleTicks) {
            if (cm % 20 != 0) continue;
            const LabelPainter label = labelPainter(QString::number(cm), rgba(kMuted), 11, 600);
            label.paint(p, QPointF(d.jar.left() - 14 - label.width(), tick.y1() - label.height() / 2));
        }
        p.setPen(plain(kInk, 2));
        p.drawLine(QPointF(d.probe.x(), d.jar.top() - 10), d.probe);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kInk));
        p.drawEllipse(d.probe, 9, 9);
        for (const PressureArrow& arrow : d.arrows) {
            p.setPen(strokePaint(rgba(kRed), 2));
            p.drawLine(arrow.shaft);
            p.setPen(Qt::NoPen);
            p.setBrush(rgba(kRed));
            p.drawPolygon(arrow.head.data(), 3);
        }
    }

    if (d.gaugeDrawn) {
        p.setPen(plain(kInk, 2.5));
        p.setBrush(Qt::white);
        p.drawEllipse(d.centre, d.radius, d.radius);
        for (const GaugeTick& tick : d.ticks) {
            p.setPen(strokePaint(rgba(kInk), 2));
            p.drawLine(tick.line);
            const LabelPainter label = labelPainter(QString::number(tick.kPa), rgba(kMuted), 10.5, 600);
            label.paint(p, tick.label - QPointF(label.width() / 2, label.height() / 2));
        }
        p.setPen(strokePaint(rgba(kRed), 3.5));
        p.drawLine(d.needle);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kInk));
        p.drawEllipse(d.centre, 5, 5);
        const LabelPainter unit = labelPainter(QStringLiteral("kPa"), rgba(kMuted), 12, 600);
        unit.paint(p, QPointF(d.centre.x() - unit.width() / 2, d.centre.y() + 0.4 * d.radius));
        const LabelPainter reading = labelPainter(n(pressure / 1000, 2) + QStringLiteral(" kPa at ") +
                                                      n(depthM * 100, 0) + QStringLiteral(" cm"),
                                                  rgba(kInk), 14);
        reading.paint(p, QPointF(d.centre.x() - reading.width() / 2, d.centre.y() + d.radius + 12));
        if (d.offScale) {
            const LabelPainter off = labelPainter(QStringLiteral("off the scale"), rgba(kRed), 12);
            off.paint(p, QPointF(d.centre.x() - off.width() / 2, d.centre.y() + d.radius + 32));
        }
    }
    p.restore();
}

void paintBalance(QPainter& p, const QSizeF& size, const Immersed& body) {
    const BalanceLayout b = balanceLayout(size.width(), size.height(), body);
    if (!b.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The spring balance, its scale and pointer.
    p.setPen(plain(kInk, 2));
    p.setBrush(rgba(0xFFF1F5F9));
    p.drawRoundedRect(b.balance, 8, 8);
    for (const auto& [y, value] : b.ticks) {
        p.setPen(strokePaint(rgba(kInk), 1.2));
        p.drawLine(QPointF(b.x0 - 16, y), QPointF(b.x0 - 6, y));
        const LabelPainter label = labelPainter(n(value, 1), rgba(kMuted), 10, 600);
        label.paint(p, QPointF(b.balance.left() - 6 - label.width(), y - label.height() / 2));
    }
    labelPainter(QStringLiteral("N"), rgba(kMuted), 11).paint(p, QPointF(b.x0 + 28, 18));
    p.setPen(strokePaint(rgba(kRed), 3));
    p.drawLine(QPointF(b.x0 - 18, b.pointerY), QPointF(b.x0 + 18, b.pointerY));

    // The thread, the liquid, the body and the can.
    p.setPen(strokePaint(rgba(kInk), 1.6));
    p.drawLine(QPointF(b.x0, b.balance.bottom()), QPointF(b.x0, b.body.top()));
    if (b.surface < b.floor)
        fillRect(p, QRectF(QPointF(b.left, b.surface), QPointF(b.right, b.floor)), faded(body.liquid.colour, 0.85));
    p.setPen(plain(kInk, 1.6));
    p.setBrush(rgba(body.solid.colour));
    p.drawRect(b.body);
    vessel(p, QRectF(QPointF(b.left, b.rim), QPointF(b.right, b.floor)), b.rim, plain(kWall, 3));
    p.setPen(strokePaint(rgba(kWall), 3));
    p.drawLine(QPointF(b.right, b.rim + 16), QPointF(b.x0 + 116, b.rim + 32));

    // The catch beaker and what overflowed into it.
    const double filled = b.beaker.height() * b.fill;
    fillRect(p, QRectF(b.beaker.left(), b.beaker.bottom() - filled, b.beaker.width(), filled),
             faded(body.liquid.colour, 0.9));
    vessel(p, b.beaker, b.beaker.top(), plain(kWall, 2.5));
    const LabelPainter caught = labelPainter(n(body.overflowGrams()) + QStringLiteral(" g overflowed\n= ") +
                                                 n(body.upthrust()) + QStringLiteral(" N"),
                                             rgba(kInk), 12);
    caught.paint(p, QPointF(b.beaker.center().x() - caught.width() / 2, b.beaker.top() - 6 - caught.height()));

    const LabelPainter reads = labelPainter(body.sinks() ? QStringLiteral("The balance reads ") +
                                                               n(body.apparentWeight()) + QStringLiteral(" N")
                                                         : QStringLiteral("It floats: the balance reads 0 N"),
                                            rgba(kInk), 14);
    reads.paint(p, QPointF(size.width() - 10 - reads.width(), 12));
    p.restore();
}

void drawDensityTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double surface = 0.45 * c.h;
    p.setPen(Qt::NoPen);
    p.setBrush(c.ghost);
    p.drawRect(QRectF(QPointF(c.cx - 90, surface), QPointF(c.cx + 90, c.h - 18)));
    c.stroke(QPointF(c.cx - 90, surface), QPointF(c.cx + 90, surface), c.goldLine);
    p.setBrush(c.solid);
    p.drawRect(QRectF(c.cx - 30, surface - 22, 60, 50));
    QPainterPath tank;
    tank.moveTo(c.cx - 90, 20);
    tank.lineTo(c.cx - 90, c.h - 18);
    tank.lineTo(c.cx + 90, c.h - 18);
    tank.lineTo(c.cx + 90, 20);
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tank);
    p.restore();
}

} // namespace qb::density
