#include "quillbrook_desktop/screens/tools/machines/machines_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::machines {

namespace {

constexpr double kPi = std::numbers::pi;
const QColor kInk = QColor::fromRgba(0xFF1B1F3B);
const QColor kSlate = QColor::fromRgba(0xFF64748B);
const QColor kWood = QColor::fromRgba(0xFFB45309);
const QColor kRed = QColor::fromRgba(0xFFDC2626);
const QColor kBlue = QColor::fromRgba(0xFF2563EB);
const QColor kGreen = QColor::fromRgba(0xFF16A34A);
const QColor kBalanced = QColor::fromRgba(0xFF05603A);
const QColor kAmber = QColor::fromRgba(0xFFF59E0B);
const QColor kMuted = QColor::fromRgba(0xFF5F6690);
const QColor kPale = QColor::fromRgba(0xFFCCFBF1);
const QColor kAxle = QColor::fromRgba(0xFF99F6E4);
const QColor kRope = QColor::fromRgba(0xFF0E7C86);

bool usable(const QRectF& area) {
    return std::isfinite(area.width()) && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0;
}

QPen line(const QColor& colour, double width) {
    QPen pen = strokePaint(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A drawn label: Lexend with its fallbacks, weight 700, centred both ways on `at`.
void text(QPainter& p, const QString& words, QPointF at, const QColor& colour, double size = 12.5) {
    const LabelPainter label = labelPainter(words, colour, size, 700);
    label.paint(p, QPointF(at.x() - label.width() / 2, at.y() - label.height() / 2));
}

void polygon(QPainter& p, const QColor& fill, std::initializer_list<QPointF> points) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// An arrow from s to e: a 4 px line, a head at e, and its label 46 px beyond.
void arrow(QPainter& p, QPointF s, QPointF e, const QColor& colour, const QString& label) {
    const QPointF v = e - s;
    const double length = std::hypot(v.x(), v.y());
    if (!(length > 0)) return;
    const QPointF d = v / length, n(-d.y(), d.x());
    p.setPen(line(colour, 4));
    p.drawLine(s, e);
    polygon(p, colour, {e + 6 * d, e - 8 * d + 7 * n, e - 8 * d - 7 * n});
    if (!label.isEmpty()) text(p, label, e + 46 * d, colour);
}

QString effortLabel(const MachineSum& sum) { return "effort " + m2(sum.load / sum.ma()) + " N"; }
QString loadLabel(const MachineSum& sum) { return "load " + m2(sum.load) + " N"; }

void outlined(QPainter& p, const QColor& fill) {
    p.setPen(strokePaint(kInk, 3));
    p.setBrush(fill);
}

void lever(QPainter& p, QPointF c, double w, const MachineSum& sum) {
    const double d = sum.first, e = sum.second;
    if (!(d + e > 0)) return;
    const double f = std::min(0.8 * w / (d + e), 6.0);
    const QPointF pivot(c.x() - (d - e) * f / 2, c.y());
    p.setPen(line(kWood, 10));
    p.drawLine(QPointF(pivot.x() - e * f, pivot.y()), QPointF(pivot.x() + d * f, pivot.y()));
    polygon(p, kSlate, {pivot + QPointF(0, 6), pivot + QPointF(-18, 40), pivot + QPointF(18, 40)});
    const double effortX = pivot.x() + d * f, loadX = pivot.x() - e * f;
    arrow(p, QPointF(effortX, pivot.y() - 70), QPointF(effortX, pivot.y() - 10), kGreen, QString());
    text(p, effortLabel(sum), QPointF(effortX, pivot.y() - 84), kGreen);
    arrow(p, QPointF(loadX, pivot.y() - 10), QPointF(loadX, pivot.y() + 60), kRed, loadLabel(sum));
    text(p, "effort arm " + m2(d) + " cm", QPointF(pivot.x() + d * f / 2, pivot.y() + 26), kMuted);
    text(p, "load arm " + m2(e) + " cm", QPointF(pivot.x() - e * f / 2, pivot.y() + 26), kMuted);
}

void pulley(QPainter& p, QPointF c, double h, const MachineSum& sum) {
    const int n = std::clamp(static_cast<int>(std::lround(sum.first)), 1, 12);
    p.setPen(line(kInk, 6));
    p.drawLine(QPointF(c.x() - 90, 0.08 * h), QPointF(c.x() + 90, 0.08 * h));
    const double blockWidth = 14.0 * n + 30;
    const QPointF upper(c.x(), 0.14 * h), lower(c.x(), 0.58 * h);
    for (QPointF centre : {upper, lower}) {
        outlined(p, kPale);
        p.drawRect(QRectF(centre.x() - blockWidth / 2, centre.y() - 15, blockWidth, 30));
    }
    p.setPen(strokePaint(kRope, 2.5));
    for (int i = 0; i < n; ++i) {
        const double x = c.x() - 7.0 * (n - 1) + 14.0 * i;
        p.drawLine(QPointF(x, 0.14 * h + 15), QPointF(x, 0.58 * h - 15));
    }
    const double ropeX = c.x() + 7.0 * (n - 1) + 14;
    p.setPen(strokePaint(kGreen, 2.5));
    p.drawLine(QPointF(ropeX, 0.14 * h), QPointF(ropeX, 0.5 * h));
    arrow(p, QPointF(ropeX, 0.5 * h), QPointF(ropeX, 0.62 * h), kGreen, effortLabel(sum));
    p.setPen(strokePaint(kInk, 3));
    p.drawLine(lower + QPointF(0, 15), lower + QPointF(0, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    const QPointF box = lower + QPointF(0, 62);
    p.drawRect(QRectF(box.x() - 32, box.y() - 22, 64, 44));
    text(p, m2(sum.load) + " N", box, Qt::white);
    text(p, QString::number(n) + " strands hold the load: VR = " + QString::number(n), QPointF(c.x(), 0.9 * h), kMuted);
}

void incline(QPainter& p, double w, double h, const MachineSum& sum) {
    const InclineFrame f = inclineFrame(w, h, sum.first);
    if (!f.drawable) return;
    outlined(p, kPale);
    p.drawPolygon(QPolygonF({f.foot, f.corner, f.top}));
    const QPointF u = f.up, g = f.off, m = f.middle;
    polygon(p, kRed, {m + 2 * g, m + 46 * u + 2 * g, m + 46 * u + 36 * g, m + 36 * g});
    arrow(p, m + 50 * u + 19 * g, m + 120 * u + 19 * g, kGreen, effortLabel(sum));
    const QPointF centre = m + 23 * u + 19 * g;
    arrow(p, centre, centre + QPointF(0, 60), kRed, loadLabel(sum));
    text(p, m2(sum.first) + "°", f.foot + QPointF(44, -12), kMuted);
}

void wheel(QPainter& p, QPointF c, double h, const MachineSum& sum) {
    const double a = sum.first, b = sum.second;
    if (!(a > 0) || !(b > 0)) return;
    const double big = std::min(0.32 * h, 3 * a), small = big * b / a;
    outlined(p, kPale);
    p.drawEllipse(c, big, big);
    outlined(p, kAxle);
    p.drawEllipse(c, small, small);
    arrow(p, QPointF(c.x() + big, c.y()), QPointF(c.x() + big, c.y() + 70), kGreen, effortLabel(sum));
    arrow(p, QPointF(c.x() - small, c.y()), QPointF(c.x() - small, c.y() + 70), kRed, loadLabel(sum));
    text(p, "wheel " + m2(a) + " cm", QPointF(c.x(), c.y() - big - 16), kMuted);
    text(p, "axle " + m2(b) + " cm", QPointF(c.x(), c.y() - small - 12), kMuted);
}

void screw(QPainter& p, QPointF c, double w, double h, const MachineSum& sum) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    p.drawRect(QRectF(QPointF(c.x() - 40, 0.82 * h), QPointF(c.x() + 40, 0.82 * h + 16)));
    p.setPen(strokePaint(kInk, 2));
    // The thread's step is fixed, so the loop ends on any canvas.
    for (double y = 0.82 * h; y > 0.4 * h; y -= 12) p.drawLine(QPointF(c.x() - 16, y), QPointF(c.x() + 16, y - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(QPointF(c.x() - 40, 0.4 * h - 46), QPointF(c.x() + 40, 0.4 * h - 4)));
    text(p, m2(sum.load) + " N", QPointF(c.x(), 0.4 * h - 25), Qt::white);
    const double m = std::min(0.35 * w, 4 * sum.first);
    p.setPen(strokePaint(kSlate, 6));
    p.drawLine(QPointF(c.x(), 0.4 * h + 30), QPointF(c.x() + m, 0.4 * h + 30));
    arrow(p, QPointF(c.x() + m, 0.4 * h + 30), QPointF(c.x() + m, 0.4 * h + 90), kGreen, effortLabel(sum));
    text(p, "handle " + m2(sum.first) + " cm, pitch " + m2(sum.second) + " cm", QPointF(c.x(), 0.94 * h), kMuted);
}

} // namespace

void paintBeam(QPainter& painter, const QRectF& area, const std::array<Load, 3>& loads, double tilt) {
    if (!usable(area)) return;
    const BeamFrame f = beamFrame(area.width(), area.height(), tilt);
    if (!f.drawable()) return;
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF pivot = f.pivot;
    polygon(painter, kSlate, {pivot + QPointF(0, 4), pivot + QPointF(-26, 50), pivot + QPointF(26, 50)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawRect(QRectF(pivot.x() - 60, pivot.y() + 50, 120, 8));
    painter.setPen(line(kWood, 12));
    painter.drawLine(f.at(-50), f.at(50));
    painter.setPen(strokePaint(Qt::white, 1.5));
    const QPointF mark(6 * std::sin(f.angle), -6 * std::cos(f.angle));
    for (int k = -50; k <= 50; k += 10) painter.drawLine(f.at(k), f.at(k) + mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(pivot, 6, 6);
    const char* letters[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Load& load = loads[i];
        if (!(load.weight > 0)) continue;
        const QPointF q = f.at(load.position);
        painter.setPen(strokePaint(kInk, 1.5));
        painter.drawLine(q, q + QPointF(0, 40));
        const double side = 0.5 * load.weight + 18;
        const QRectF block(q.x() - side / 2, q.y() + 40, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(load.position >= 0 ? kRed : kBlue);
        painter.drawRoundedRect(block, 4, 4);
        text(painter, m2(load.weight) + " N", block.center(), Qt::white, 11);
        text(painter, QString::fromLatin1(letters[i]) + ": " + m2(std::abs(load.position)) + " cm",
             QPointF(block.center().x(), block.bottom() + 14), kMuted, 11.5);
    }
    const Beam beam{{loads.begin(), loads.end()}};
    if (beam.balanced()) {
        text(painter, QStringLiteral("balanced"), pivot + QPointF(0, -40), kBalanced, 14);
    } else {
        const bool clockwise = beam.turn() > 0;
        const double start = clockwise ? -0.8 * kPi : -0.2 * kPi;
        const double sweep = clockwise ? 0.6 * kPi : -0.6 * kPi;
        // Qt's angles run anticlockwise on screen, in sixteenths of a degree.
        const auto qtAngle = [](double radians) { return static_cast<int>(std::lround(-radians * 180 / kPi * 16)); };
        painter.setPen(line(kAmber, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(pivot.x() - 70, pivot.y() - 70, 140, 140), qtAngle(start), qtAngle(sweep));
        const double end = start + sweep;
        const QPointF r(std::cos(end), std::sin(end));
        const QPointF tangent = clockwise ? QPointF(-std::sin(end), std::cos(end)) : QPointF(std::sin(end), -std::cos(end));
        const QPointF e = pivot + 70 * r;
        polygon(painter, kAmber, {e + 9 * tangent, e - 6 * tangent + 8 * r, e - 6 * tangent - 8 * r});
        text(painter, clockwise ? QStringLiteral("turns clockwise") : QStringLiteral("turns anticlockwise"),
             pivot + QPointF(0, -92), kWood, 13);
    }
    painter.restore();
}

void paintMachine(QPainter& painter, const QRectF& area, const MachineSum& sum) {
    if (!usable(area)) return;
    const double ma = sum.ma();
    if (!std::isfinite(ma) || !(ma > 0)) return;
    const double w = area.width(), h = area.height();
    const QPointF c(w / 2, h / 2);
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
    painter.setRenderHint(QPainter::Antialiasing);
    switch (sum.machine) {
    case Machine::lever: lever(painter, c, w, sum); break;
    case Machine::pulley: pulley(painter, c, h, sum); break;
    case Machine::incline: incline(painter, w, h, sum); break;
    case Machine::wheel: wheel(painter, c, h, sum); break;
    case Machine::screw: screw(painter, c, w, h, sum); break;
    }
    painter.restore();
}

} // namespace qb::machines
