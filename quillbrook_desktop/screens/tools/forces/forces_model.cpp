#include "quillbrook_desktop/screens/tools/forces/forces_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::forces {

namespace {
constexpr double kTwoPi = 6.283185307179586;
} // namespace

QString forceText(double value, int places) {
    QString text = fixedText(value, places);
    if (text == u"-0" || text == u"−0") return QStringLiteral("0");
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0) text.replace(minus, 1, QChar(0x2212));
    return text;
}

Resultant forceResultant(double f1, double f2, double angleDegrees) {
    const double theta = angleDegrees * kDegree;
    const double x = f1 + f2 * std::cos(theta);
    const double y = f2 * std::sin(theta);
    const double size = std::hypot(x, y);
    if (size < 1e-9) return {};
    return {size, std::atan2(y, x) / kDegree};
}

double PulledBlock::normal() const { return weight() * std::cos(slope * kDegree); }
double PulledBlock::downSlope() const { return weight() * std::sin(slope * kDegree); }
double PulledBlock::ahead() const { return pull - downSlope(); }
double PulledBlock::limiting() const { return mu * normal(); }
bool PulledBlock::stays() const { return std::abs(ahead()) <= limiting() + 1e-9; }
double PulledBlock::friction() const { return stays() ? std::abs(ahead()) : limiting(); }

double PulledBlock::acceleration() const {
    if (stays()) return 0;
    const double d = ahead();
    const double sign = d > 0 ? 1 : (d < 0 ? -1 : 0);
    return (d - limiting() * sign) / mass;
}

QString accelWay(const PulledBlock& block) {
    if (block.slope == 0) return QStringLiteral("forwards");
    return block.acceleration() > 0 ? QStringLiteral("up the slope") : QStringLiteral("down the slope");
}

QString accelText(const PulledBlock& block) {
    if (block.stays())
        return QStringLiteral("It stays still: friction (%1 N) matches what pulls it, short of its limit of %2 N.")
            .arg(forceText(block.friction(), 1), forceText(block.limiting(), 1));
    return QStringLiteral("It accelerates %1 at %2 m/s².")
        .arg(accelWay(block), forceText(std::abs(block.acceleration())));
}

double Collision::v1() const {
    if (!meet()) return velocityA;
    const double total = massA + massB;
    if (!elastic) return before() / total;
    return ((massA - massB) * velocityA + 2 * massB * velocityB) / total;
}

double Collision::v2() const {
    if (!meet()) return velocityB;
    const double total = massA + massB;
    if (!elastic) return before() / total;
    return ((massB - massA) * velocityB + 2 * massA * velocityA) / total;
}

double Collision::energyBefore() const {
    return 0.5 * massA * velocityA * velocityA + 0.5 * massB * velocityB * velocityB;
}

double Collision::energyAfter() const {
    const double a = v1(), b = v2();
    return 0.5 * massA * a * a + 0.5 * massB * b * b;
}

double centripetalForce(double mass, double speed, double radius) { return mass * speed * speed / radius; }
double centripetalAcceleration(double speed, double radius) { return speed * speed / radius; }
double periodOfTurn(double speed, double radius) { return kTwoPi * radius / speed; }

double CollisionRun::value(qint64 nowMs) const {
    if (!startMs_) return value_;
    return std::clamp(double(nowMs - *startMs_) / double(kDurationMs), 0.0, 1.0);
}

bool CollisionRun::playing(qint64 nowMs) const { return startMs_ && nowMs - *startMs_ < kDurationMs; }

void CollisionRun::play(qint64 nowMs) {
    startMs_ = nowMs;
    value_ = 0;
}

void CollisionRun::set(double value) {
    startMs_.reset();
    value_ = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 1.0;
}

VectorLayout vectorLayout(double f1, double f2, double angleDegrees, double width, double height) {
    const double theta = angleDegrees * kDegree;
    const QPointF a(f1, 0), b(f2 * std::cos(theta), f2 * std::sin(theta));
    const QPointF c = a + b;
    const QPointF points[] = {QPointF(0, 0), a, b, c, -c};
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (const QPointF& p : points) {
        xmin = std::min(xmin, p.x());
        xmax = std::max(xmax, p.x());
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    const double sx = xmax - xmin, sy = ymax - ymin;
    const double innerW = width - 140, innerH = height - 140;
    VectorLayout layout;
    layout.k = std::min(innerW / std::max(sx, 1.0), innerH / std::max(sy, 1.0));
    if (!(layout.k > 0)) {
        layout.k = 0;
        return layout;
    }
    const double k = layout.k;
    layout.o = QPointF(70 - xmin * k + (innerW - sx * k) / 2, height - 70 + ymin * k - (innerH - sy * k) / 2);
    auto at = [&](QPointF p) { return layout.o + QPointF(p.x() * k, -p.y() * k); };
    layout.a = at(a);
    layout.b = at(b);
    layout.c = at(c);
    layout.minusC = at(-c);
    return layout;
}

SlopeLayout slopeLayout(const PulledBlock& block, double width, double height) {
    SlopeLayout layout;
    const double tanTheta = std::tan(block.slope * kDegree);
    layout.run = block.slope > 0 ? std::min(0.8 * width, 0.5 * height / tanTheta) : 0.8 * width;
    const double ground = 0.72 * height;
    layout.foot = QPointF((width - layout.run) / 2, ground);
    layout.top = QPointF(layout.foot.x() + layout.run, ground - layout.run * tanTheta);
    const double largest =
        std::max({block.weight(), block.normal(), block.pull, block.friction(), 1.0});
    layout.scale = std::min(0.25 * height, 130.0) / largest;
    return layout;
}

TrackLayout trackLayout(const Collision& collision, double t, double width, double height) {
    TrackLayout layout;
    layout.s = std::clamp(width / 640, 0.85, 1.5);
    const double s = layout.s;
    layout.y0 = 0.6 * height;
    layout.trackY = layout.y0 + 22 * s;
    layout.widthA = (14 * collision.massA + 58) * s;
    layout.widthB = (14 * collision.massB + 58) * s;
    const double wmax = std::max(layout.widthA, layout.widthB);
    const double vmax = std::max({std::abs(collision.velocityA), std::abs(collision.velocityB),
                                  std::abs(collision.v1()), std::abs(collision.v2()), 1.0});
    const bool meet = collision.meet();
    const double span = meet ? 1.5 : 3.0;
    layout.k = (width / 2 - wmax - 24) / (vmax * span);
    if (!std::isfinite(layout.k)) layout.k = 0;
    layout.tick = layout.k >= 12 ? 1 : 5;
    const double mid = width / 2;
    if (meet) {
        layout.met = t >= 1.5;
        const double va = layout.met ? collision.v1() : collision.velocityA;
        const double vb = layout.met ? collision.v2() : collision.velocityB;
        layout.frontA = mid + va * (t - 1.5) * layout.k;
        layout.backB = mid + vb * (t - 1.5) * layout.k;
    } else {
        layout.frontA = mid - 20 + collision.velocityA * t * layout.k;
        layout.backB = mid + 20 + collision.velocityB * t * layout.k;
    }
    return layout;
}

std::vector<TrackTick> trackTicks(const TrackLayout& layout, double width) {
    std::vector<TrackTick> ticks;
    if (!layout.fits()) return ticks;
    const double step = layout.tick * layout.k;
    const double mid = width / 2;
    for (int i = 0; i * step < mid; ++i) {
        const double metres = i * layout.tick;
        const bool major = std::fmod(metres, 5.0) == 0;
        ticks.push_back({mid + i * step, major});
        if (i > 0) ticks.push_back({mid - i * step, major});
    }
    return ticks;
}

CircleLayout circleLayout(double mass, double radius, double speed, double width, double height) {
    CircleLayout layout;
    layout.centre = QPointF(0.45 * width, 0.5 * height);
    layout.radius = std::min(width, height) * (0.08 * radius + 0.22);
    const double angle = -45 * kDegree;
    layout.stone = layout.centre + layout.radius * QPointF(std::cos(angle), std::sin(angle));
    layout.tangent = QPointF(std::sin(angle), -std::cos(angle));
    layout.stoneRadius = 5 * mass + 9;
    const double force = centripetalForce(mass, speed, radius);
    layout.forceLength = safeClamp(std::sqrt(force) * 10 + 18, 24, 0.8 * layout.radius);
    layout.speedLength = safeClamp(9 * speed + 24, 24, 0.6 * layout.radius);
    return layout;
}

std::optional<ArrowShape> arrowShape(QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length >= 2)) return std::nullopt;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const double head = std::min(0.45 * length, 13.0);
    return ArrowShape{to - u * 0.6 * head, to, to - u * head + n * 0.45 * head, to - u * head - n * 0.45 * head};
}

std::vector<std::pair<QPointF, QPointF>> dashSegments(QPointF from, QPointF to) {
    std::vector<std::pair<QPointF, QPointF>> dashes;
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length >= 1) || !std::isfinite(length)) return dashes;
    for (double s = 0; s < length; s += 10)
        dashes.emplace_back(from + d * (s / length), from + d * (std::min(s + 6, length) / length));
    return dashes;
}

QPointF beside(QPointF p, QPointF q, double d) {
    const QPointF pq = q - p;
    const double length = std::hypot(pq.x(), pq.y());
    if (length < 1) return p + QPointF(0, d);
    return (p + q) / 2 + QPointF(-pq.y(), pq.x()) / length * d;
}

bool finite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

} // namespace qb::forces
