#include "quillbrook_desktop/screens/tools/forces/forces_paint.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::forces {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kOrange = 0xFFEA580C;
constexpr QRgb kGreen = 0xFF16A34A;
constexpr QRgb kSlate = 0xFF94A3B8;
constexpr QRgb kTickSlate = 0xFF64748B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kIndigo = 0xFF4338CA;
constexpr QRgb kPaleIndigo = 0xFFC7D2FE;
constexpr QRgb kDarkIndigo = 0xFF312E81;
constexpr QRgb kSlopeFill = 0xFFE2E8F0;

QColor rgb(QRgb value, double opacity = 1) {
    QColor colour = QColor::fromRgba(value);
    colour.setAlphaF(float(opacity));
    return colour;
}

// Nothing that is not finite reaches the painter (checked in debug builds).
void checkFinite([[maybe_unused]] std::initializer_list<QPointF> points) {
#ifndef NDEBUG
    for (const QPointF& p : points) Q_ASSERT(finite(p));
#endif
}

// Moves the painter to the area's corner and clips to it; false when the
// area has no room.
bool begin(QPainter& painter, const QRectF& area) {
    if (!(area.width() >= 1 && area.height() >= 1)) return false;
    painter.translate(area.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
    painter.setRenderHint(QPainter::Antialiasing);
    return true;
}

// A text centred horizontally on x with its top at y.
void textAt(QPainter& painter, const LabelPainter& text, double centreX, double top) {
    text.paint(painter, QPointF(centreX - text.width() / 2, top));
}

QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(0, 0);
}

} // namespace

void drawArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
    const auto shape = arrowShape(from, to);
    if (!shape) return;
    checkFinite({from, to});
    painter.save();
    painter.setPen(strokePaint(colour, width));
    painter.drawLine(from, shape->shaftEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF head[] = {shape->apex, shape->left, shape->right};
    painter.drawPolygon(head, 3);
    painter.restore();
}

LabelPainter textPainter(const QString& text, const QColor& colour, double size, int weight) {
    return labelPainter(text, colour, size, weight);
}

void drawLabel(QPainter& painter, const QString& text, QPointF centre, const QColor& colour, double size) {
    checkFinite({centre});
    const LabelPainter laid = textPainter(text, colour, size);
    const QRectF box(centre.x() - (laid.width() + 8) / 2, centre.y() - (laid.height() + 2) / 2, laid.width() + 8,
                     laid.height() + 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 217));
    painter.drawRoundedRect(box, 4, 4);
    painter.restore();
    laid.paint(painter, box.topLeft() + QPointF(4, 1));
}

void drawDashed(QPainter& painter, QPointF from, QPointF to, const QPen& pen) {
    const auto dashes = dashSegments(from, to);
    if (dashes.empty()) return;
    painter.save();
    painter.setPen(pen);
    for (const auto& [a, b] : dashes) painter.drawLine(a, b);
    painter.restore();
}

void paintVectors(QPainter& painter, const QRectF& area, double f1, double f2, double angle, Show show) {
    const VectorLayout at = vectorLayout(f1, f2, angle, area.width(), area.height());
    if (!at.fits()) return;
    painter.save();
    if (!begin(painter, area)) {
        painter.restore();
        return;
    }
    checkFinite({at.o, at.a, at.b, at.c, at.minusC});
    const double theta = angle * kDegree;
    const Resultant r = forceResultant(f1, f2, angle);
    const double along = f1 + f2 * std::cos(theta), across = f2 * std::sin(theta);
    const bool hasResultant = r.size > 1e-6;

    if (hasResultant) {
        drawDashed(painter, at.o, at.minusC, strokePaint(rgb(kSlate), 2));
        drawLabel(painter, QStringLiteral("equilibrant"), at.o + (at.minusC - at.o) * 0.62, rgb(kSlate), 11.5);
    }
    switch (show) {
    case Show::parallelogram:
        drawDashed(painter, at.a, at.c, strokePaint(rgb(kSlate), 1.4));
        drawDashed(painter, at.b, at.c, strokePaint(rgb(kSlate), 1.4));
        drawArrow(painter, at.o, at.a, rgb(kBlue));
        drawArrow(painter, at.o, at.b, rgb(kOrange));
        break;
    case Show::triangle:
        drawArrow(painter, at.o, at.a, rgb(kBlue));
        drawArrow(painter, at.a, at.c, rgb(kOrange));
        drawDashed(painter, at.o, at.b, strokePaint(rgb(kOrange, 0.35), 1.4));
        break;
    case Show::components: {
        const QPointF d = at.o + QPointF(f2 * std::cos(theta) * at.k, 0);
        const QPointF e = at.o + QPointF(along * at.k, 0);
        drawDashed(painter, at.b, d, strokePaint(rgb(kSlate), 1.4));
        drawArrow(painter, at.o, at.a, rgb(kBlue));
        drawArrow(painter, at.o, at.b, rgb(kOrange));
        drawArrow(painter, at.o, d, rgb(kOrange, 0.5), 2);
        drawDashed(painter, at.c, e, strokePaint(rgb(kGreen, 0.6), 1.4));
        drawLabel(painter, QStringLiteral("along: %1 N").arg(forceText(along)), e + QPointF(0, 18), rgb(kGreen), 12);
        drawLabel(painter, QStringLiteral("across: %1 N").arg(forceText(across)), (at.c + e) / 2 + QPointF(46, 0),
                  rgb(kGreen), 12);
        break;
    }
    }
    if (hasResultant) drawArrow(painter, at.o, at.c, rgb(kGreen), 4);

    drawLabel(painter, QStringLiteral("F1 = %1 N").arg(forceText(f1)), beside(at.o, at.a, 16), rgb(kBlue));
    drawLabel(painter, QStringLiteral("F2 = %1 N").arg(forceText(f2)),
              show == Show::triangle ? beside(at.a, at.c, -18) : beside(at.o, at.b, -18), rgb(kOrange));
    if (r.size != 0)
        drawLabel(painter, QStringLiteral("R = %1 N").arg(forceText(r.size)), beside(at.o, at.c, -18), rgb(kGreen), 14);
    else
        drawLabel(painter, QStringLiteral("R = 0: they balance"), at.o - QPointF(0, 24), rgb(kGreen), 14);

    if (angle > 0 && show != Show::triangle) {
        const double radius = std::max(std::min(f1 * at.k - 8, 36.0), 18.0);
        painter.save();
        painter.setPen(strokePaint(rgb(kInk), 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(at.o.x() - radius, at.o.y() - radius, 2 * radius, 2 * radius), 0,
                        int(std::lround(angle * 16)));
        painter.restore();
        const double half = theta / 2;
        drawLabel(painter, QStringLiteral("θ = %1°").arg(forceText(angle)),
                  at.o + (radius + 22) * QPointF(std::cos(half), -std::sin(half)), rgb(kInk), 12);
    }
    if (show == Show::triangle && r.size > 0 && std::abs(r.direction) > 1)
        drawLabel(painter, QStringLiteral("α = %1°").arg(forceText(r.direction, 1)),
                  at.o + (r.direction > 0 ? QPointF(30, -14) : QPointF(30, 14)), rgb(kGreen), 12);

    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(kInk));
    painter.drawEllipse(at.o, 5, 5);
    painter.restore();
}

void paintSlope(QPainter& painter, const QRectF& area, const PulledBlock& block) {
    painter.save();
    if (!begin(painter, area)) {
        painter.restore();
        return;
    }
    const double w = area.width(), h = area.height();
    const SlopeLayout at = slopeLayout(block, w, h);
    const double theta = block.slope * kDegree;
    const QPointF corner(at.foot.x() + at.run, at.foot.y());
    checkFinite({at.foot, at.top});

    // The slope and the ground.
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(kSlopeFill));
    const QPointF triangle[] = {at.foot, corner, at.top};
    painter.drawPolygon(triangle, 3);
    painter.setPen(strokePaint(rgb(kInk), 2));
    painter.drawLine(QPointF(0, at.foot.y()), QPointF(w, at.foot.y()));
    painter.setPen(strokePaint(rgb(kInk), 2.4));
    painter.drawLine(at.foot, at.top);

    if (block.slope > 0) {
        painter.setPen(strokePaint(rgb(kInk), 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(at.foot.x() - 46, at.foot.y() - 46, 92, 92), 0, int(std::lround(block.slope * 16)));
        drawLabel(painter, QStringLiteral("%1°").arg(forceText(block.slope)),
                  at.foot + 66 * QPointF(std::cos(theta / 2), -std::sin(theta / 2)), rgb(kInk), 12);
    }

    const QPointF u(std::cos(theta), -std::sin(theta));
    const QPointF n(-std::sin(theta), -std::cos(theta));
    const QPointF m = (at.foot + at.top) / 2;
    const QPointF k = m + 35 * n;

    painter.save();
    painter.translate(k);
    painter.rotate(-block.slope);
    painter.setPen(strokePaint(rgb(kIndigo), 2));
    painter.setBrush(rgb(kPaleIndigo));
    painter.drawRoundedRect(QRectF(-35, -35, 70, 70), 6, 6);
    painter.restore();

    const double s = at.scale;
    const double weight = block.weight(), normal = block.normal(), friction = block.friction();
    drawArrow(painter, k, k + QPointF(0, weight * s), rgb(kInk));
    drawLabel(painter, QStringLiteral("mg = %1 N").arg(forceText(weight, 1)), k + QPointF(0, weight * s + 14),
              rgb(kInk), 12);

    const QPointF normalFrom = m + 70 * n, normalTo = normalFrom + n * normal * s;
    drawArrow(painter, normalFrom, normalTo, rgb(kGreen));
    drawLabel(painter, QStringLiteral("R = %1 N").arg(forceText(normal, 1)), normalTo + 16 * n, rgb(kGreen), 12);

    if (block.pull > 0) {
        const QPointF from = k + 35 * u, to = from + u * block.pull * s;
        drawArrow(painter, from, to, rgb(kBlue));
        drawLabel(painter, QStringLiteral("pull %1 N").arg(forceText(block.pull, 1)), to + 16 * n, rgb(kBlue), 12);
    }
    if (friction > 1e-6) {
        const QPointF way = block.frictionDown() ? -u : u;
        const QPointF from = m + 35 * way + 6 * n, to = from + way * friction * s;
        drawArrow(painter, from, to, rgb(kOrange));
        drawLabel(painter, QStringLiteral("friction %1 N").arg(forceText(friction, 1)), to - 16 * n, rgb(kOrange),
                  12);
    }
    drawLabel(painter, QStringLiteral("%1 kg").arg(forceText(block.mass)), k + 16.8 * n, rgb(kDarkIndigo), 12);

    const LabelPainter headline =
        block.stays() ? textPainter(QStringLiteral("Balanced: it stays still"), rgb(kInk), 16)
                      : textPainter(QStringLiteral("a = %1 m/s² %2")
                                        .arg(forceText(std::abs(block.acceleration())), accelWay(block)),
                                    rgb(kGreen), 16);
    textAt(painter, headline, w / 2, 10);
    painter.restore();
}

void paintTrack(QPainter& painter, const QRectF& area, const Collision& collision, double t) {
    painter.save();
    if (!begin(painter, area)) {
        painter.restore();
        return;
    }
    const double w = area.width(), h = area.height();
    const TrackLayout at = trackLayout(collision, t, w, h);
    const double s = at.s;
    painter.setPen(strokePaint(rgb(kInk), 2.4));
    painter.drawLine(QPointF(10, at.trackY), QPointF(w - 10, at.trackY));

    if (at.fits()) {
        painter.setPen(strokePaint(rgb(kTickSlate), 1.2));
        for (const TrackTick& tick : trackTicks(at, w))
            painter.drawLine(QPointF(tick.x, at.trackY), QPointF(tick.x, at.trackY + (tick.major ? 9 : 5)));
        textPainter(QStringLiteral("ticks every %1 m").arg(forceText(at.tick)), rgb(kMuted), 11, 500)
            .paint(painter, QPointF(14, at.trackY + 14));

        const bool met = at.met;
        struct Trolley {
            QString letter;
            double mass, left, width, velocity;
            QRgb colour;
        };
        const Trolley trolleys[] = {
            {QStringLiteral("A"), collision.massA, at.frontA - at.widthA, at.widthA,
             met ? collision.v1() : collision.velocityA, kBlue},
            {QStringLiteral("B"), collision.massB, at.backB, at.widthB, met ? collision.v2() : collision.velocityB,
             kOrange},
        };
        for (const Trolley& trolley : trolleys) {
            checkFinite({QPointF(trolley.left, at.y0)});
            const QRectF box(trolley.left, at.y0 - 26 * s, trolley.width, 36 * s);
            painter.setPen(strokePaint(rgb(trolley.colour), 2.2));
            painter.setBrush(rgb(trolley.colour, 0.18));
            painter.drawRoundedRect(box, 6, 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgb(kInk));
            painter.drawEllipse(QPointF(box.left() + 14 * s, at.y0 + 15 * s), 7 * s, 7 * s);
            painter.drawEllipse(QPointF(box.right() - 14 * s, at.y0 + 15 * s), 7 * s, 7 * s);
            const LabelPainter name = textPainter(
                QStringLiteral("%1 %2 kg").arg(trolley.letter, forceText(trolley.mass)), rgb(trolley.colour), 12.5 * s);
            name.paint(painter, QPointF(box.center().x() - name.width() / 2, at.y0 - 8 * s - name.height() / 2));
        }
        for (const Trolley& trolley : trolleys) {
            const double x = trolley.left + trolley.width / 2, y = at.y0 - 52 * s;
            if (std::abs(trolley.velocity) > 1e-9)
                drawArrow(painter, QPointF(x, y), QPointF(x + std::clamp(trolley.velocity * 14 * s, -150.0, 150.0), y),
                          rgb(trolley.colour), 2.6);
            drawLabel(painter,
                      QStringLiteral("%1 = %2 m/s").arg(met ? QStringLiteral("v") : QStringLiteral("u"),
                                                        forceText(trolley.velocity)),
                      QPointF(x, y - 18), rgb(trolley.colour), 12);
        }
    }

    const bool met = at.met;
    textAt(painter,
           textPainter(QStringLiteral("%1: total momentum %2 kg m/s")
                           .arg(met ? QStringLiteral("After") : QStringLiteral("Before"),
                                forceText(met ? collision.after() : collision.before())),
                       rgb(kInk), 16),
           w / 2, 12);
    const LabelPainter clock = textPainter(QStringLiteral("t = %1 s").arg(forceText(t, 1)), rgb(kMuted), 13, 600);
    clock.paint(painter, QPointF(w - 8 - clock.width(), h - 8 - clock.height()));
    if (!collision.meet())
        textAt(painter, textPainter(QStringLiteral("B is as fast as A or faster: they never meet"), rgb(kMuted), 13, 600),
               w / 2, at.y0 + 44);
    painter.restore();
}

void paintCircle(QPainter& painter, const QRectF& area, double mass, double radius, double speed, bool cut) {
    painter.save();
    if (!begin(painter, area)) {
        painter.restore();
        return;
    }
    const double w = area.width(), h = area.height();
    const CircleLayout at = circleLayout(mass, radius, speed, w, h);
    checkFinite({at.centre, at.stone});

    // The path: 7-px dashes starting every 12 px round the circle.
    if (at.radius > 0) {
        painter.setPen(strokePaint(rgb(kSlate), 1.4));
        painter.setBrush(Qt::NoBrush);
        const double circumference = 2 * std::numbers::pi * at.radius;
        const QRectF box(at.centre.x() - at.radius, at.centre.y() - at.radius, 2 * at.radius, 2 * at.radius);
        for (double along = 0; along < circumference; along += 12) {
            const double start = along / at.radius / kDegree;
            const double span = std::min(7.0, circumference - along) / at.radius / kDegree;
            painter.drawArc(box, int(std::lround(start * 16)), std::max(1, int(std::lround(span * 16))));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(kInk));
    painter.drawEllipse(at.centre, 4, 4);

    const QPointF tangent = at.tangent;
    const double f = at.stoneRadius + 4;
    if (cut) {
        const QPointF perpendicular(tangent.y(), -tangent.x());
        drawDashed(painter, at.stone, at.stone + tangent * 0.5 * w, strokePaint(rgb(kBlue), 2));
        drawLabel(painter, QStringLiteral("string cut: straight on along the tangent"),
                  at.stone + 150 * tangent + 24 * perpendicular, rgb(kBlue), 12.5);
    } else {
        painter.setPen(strokePaint(rgb(kInk), 1.6));
        painter.drawLine(at.centre, at.stone);
        const QPointF in = unit(at.centre - at.stone);
        drawArrow(painter, at.stone + in * f, at.stone + in * (f + at.forceLength), rgb(kOrange));
        drawLabel(painter, QStringLiteral("F = %1 N").arg(forceText(centripetalForce(mass, speed, radius))),
                  at.stone + in * (at.forceLength + at.stoneRadius + 22), rgb(kOrange), 12.5);
    }
    drawArrow(painter, at.stone + tangent * f, at.stone + tangent * (f + at.speedLength), rgb(kBlue));
    drawLabel(painter, QStringLiteral("v = %1 m/s").arg(forceText(speed)),
              at.stone + tangent * (at.speedLength + at.stoneRadius + 30), rgb(kBlue), 12.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(kTickSlate));
    painter.drawEllipse(at.stone, at.stoneRadius, at.stoneRadius);

    const double diagonal = std::sqrt(0.5);
    drawLabel(painter, QStringLiteral("r = %1 m").arg(forceText(radius)),
              at.centre + (at.stone - at.centre) * 0.4 + 18 * QPointF(diagonal, diagonal), rgb(kInk), 12);

    const LabelPainter caption =
        textPainter(cut ? QStringLiteral("No force towards the centre: no more circle")
                        : QStringLiteral("F = mv² ÷ r, always towards the centre"),
                    rgb(kInk), 15);
    textAt(painter, caption, w / 2, h - 8 - caption.height());
    painter.restore();
}

} // namespace qb::forces
