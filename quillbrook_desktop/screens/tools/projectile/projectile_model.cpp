#include "quillbrook_desktop/screens/tools/projectile/projectile_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/plot.h"

#include <algorithm>
#include <cmath>

namespace qb::projectile {
namespace {

constexpr double kPi = 3.141592653589793;
double radians(double degrees) { return degrees * kPi / 180; }

} // namespace

double Flight::ux() const { return theta == 90 ? 0 : u * std::cos(radians(theta)); }
double Flight::uy() const { return theta == 0 ? 0 : u * std::sin(radians(theta)); }

double Flight::time() const {
    const double vy = uy();
    return (vy + std::sqrt(vy * vy + 2 * g * h)) / g;
}

double Flight::top() const {
    const double vy = uy();
    return h + vy * vy / (2 * g);
}

QPointF Flight::at(double t) const { return {ux() * t, h + uy() * t - g * t * t / 2}; }
QPointF Flight::velocity(double t) const { return {ux(), uy() - g * t}; }

double Flight::landingSpeed() const {
    const QPointF v = velocity(time());
    return std::hypot(v.x(), v.y());
}

double Flight::landingAngle() const {
    const QPointF v = velocity(time());
    return std::atan2(-v.y(), v.x()) * 180 / kPi;
}

bool Flight::sameAs(const Flight& o) const { return u == o.u && theta == o.theta && h == o.h && g == o.g; }

Flight partnerOf(const Flight& f) { return Flight{f.u, 90 - f.theta, 0, f.g}; }
bool partnerDrawable(const Flight& f) { return f.h == 0 && f.theta > 0 && f.theta < 90; }
bool partnerOffered(const Flight& f) { return partnerDrawable(f) && f.theta != 45; }
QString partnerLabel(double theta) { return "Show " + fmt(90 - theta, 1) + "°: the same range"; }

const std::array<Preset, 4>& presets() {
    static const std::array<Preset, 4> list{{
        {QStringLiteral("A ball kicked at 20 m/s, 30°"), Flight{20, 30, 0, 9.8}},
        {QStringLiteral("Thrown level off an 80 m cliff at 20 m/s"), Flight{20, 0, 80, 10}},
        {QStringLiteral("The angle for the longest range: 45°"), Flight{25, 45, 0, 9.8}},
        {QStringLiteral("Straight up at 15 m/s"), Flight{15, 90, 0, 10}},
    }};
    return list;
}

void keepLaunch(std::vector<Flight>& kept, const Flight& f) {
    if (!kept.empty() && kept.back().sameAs(f)) return;
    kept.push_back(f);
    if (kept.size() > std::size_t(kKeptPaths)) kept.erase(kept.begin());
}

int launchDurationMs(double flightTime) {
    return int(std::lround(safeClamp(flightTime * 1000, 900, 3000)));
}

QString landingNote(const Flight& f) {
    if (f.ux() == 0) return QStringLiteral("straight down");
    return fmt(f.landingAngle(), 1) + "° below the level";
}

QList<FlightLine> flightWorking(const Flight& f) {
    const double T = f.time();
    QList<FlightLine> lines{{QStringLiteral("Parts of u"),
                             "u cos θ = " + fmt(f.ux(), 2) + " m/s across, u sin θ = " + fmt(f.uy(), 2) + " m/s up"}};
    if (f.h == 0) {
        lines.append({QStringLiteral("Time of flight"), "T = 2u sin θ ÷ g = 2 × " + fmt(f.u) + " × sin " + fmt(f.theta) +
                                                            "° ÷ " + fmt(f.g) + " = " + fmt(T, 2) + " s"});
        lines.append({QStringLiteral("Greatest height"), "H = u² sin²θ ÷ 2g = " + fmt(f.top(), 2) + " m"});
        lines.append({QStringLiteral("Range"), "R = u² sin 2θ ÷ g = " + fmt(f.u) + "² × sin " + fmt(2 * f.theta) +
                                                   "° ÷ " + fmt(f.g) + " = " + fmt(f.ux() * T, 2) + " m"});
    } else {
        lines.append({QStringLiteral("Time of flight"), "Solve " + fmt(f.h) + " + " + fmt(f.uy(), 2) + "t − ½(" +
                                                            fmt(f.g) + ")t² = 0: t = " + fmt(T, 2) + " s"});
        lines.append({QStringLiteral("Greatest height"), "h + u² sin²θ ÷ 2g = " + fmt(f.h) + " + " +
                                                             fmt(f.top() - f.h, 2) + " = " + fmt(f.top(), 2) + " m"});
        lines.append({QStringLiteral("Range"), "u cos θ × T = " + fmt(f.ux(), 2) + " × " + fmt(T, 2) + " = " +
                                                   fmt(f.range(), 2) + " m"});
    }
    return lines;
}

FieldLayout FieldLayout::fit(double width, double height, const std::vector<Flight>& onShow) {
    FieldLayout l;
    l.width = width;
    l.height = height;
    bool any = false;
    double range = 0;
    double top = 0;
    for (const Flight& f : onShow) {
        if (!f.flies()) continue;
        range = any ? std::max(range, f.range()) : f.range();
        top = any ? std::max(top, f.top()) : f.top();
        any = true;
    }
    if (!any) range = top = 10;
    l.maxRange = std::max(range, 0.5 * top);
    l.maxTop = std::max(top, 1.0);
    l.scale = std::min((width - 44 - 18) / (1.08 * l.maxRange), (height - 30 - 18) / (1.15 * l.maxTop));
    if (!std::isfinite(l.scale)) l.scale = 0;
    return l;
}

QPointF FieldLayout::px(QPointF m) const { return {44 + m.x() * scale, height - 30 - m.y() * scale}; }

double FieldLayout::gridStep() const { return hasRoom() ? niceStep(80 / scale) : 0; }

std::vector<QPointF> FieldLayout::path(const Flight& f, double until) const {
    std::vector<QPointF> points;
    points.reserve(121);
    for (int j = 0; j <= 120; ++j) points.push_back(px(f.at(j * until / 120)));
    return points;
}

double FieldLayout::arrowScale(const Flight& f) { return 140 / std::max(f.u, 1.0); }

std::optional<std::array<QPointF, 3>> arrowHead(QPointF a, QPointF b) {
    const QPointF d = b - a;
    if (std::hypot(d.x(), d.y()) < 6) return std::nullopt;
    const double angle = std::atan2(d.y(), d.x());
    auto back = [&](double dir) { return b - QPointF(10 * std::cos(dir), 10 * std::sin(dir)); };
    return std::array<QPointF, 3>{b, back(angle - 0.45), back(angle + 0.45)};
}

std::vector<std::pair<double, double>> dashes(double length) {
    std::vector<std::pair<double, double>> pieces;
    if (!(length > 0) || !std::isfinite(length)) return pieces;
    for (double a = 0; a < length; a += 12) pieces.emplace_back(a, std::min(a + 6, length));
    return pieces;
}

} // namespace qb::projectile
