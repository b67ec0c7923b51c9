#include "quillbrook_desktop/screens/tools/globe/globe_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qb::globe {

namespace {

constexpr double kToRad = std::numbers::pi / 180;

// The modulus that is never negative.
double mod(double x, double m) {
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

bool whole(double x) { return std::isfinite(x) && x == std::round(x); }

} // namespace

double cosDeg(double x) { return std::cos(x * kToRad); }

double cos4(double x) { return std::round(cosDeg(x) * 10000) / 10000; }

double signedGap(double a, double b) {
    double d = b - a;
    if (!std::isfinite(d)) return 0;
    d = std::fmod(d, 360);
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

double wrapLong(double x) { return std::isfinite(x) ? mod(x + 540, 360) - 180 : 0; }

QString degText(double x) { return whole(x) ? fixedText(x, 0) : placesText(x, 1); }

QString kmText(double x) { return groupedText(x, 1); }

QString fourText(double x) { return placesText(x, 4); }

QString latText(double a) {
    if (a == 0) return QStringLiteral("0°");
    return degText(std::abs(a)) + QStringLiteral("°") + (a > 0 ? u'N' : u'S');
}

QString longText(double a) {
    if (a == 0) return QStringLiteral("0°");
    if (std::abs(a) == 180) return QStringLiteral("180°");
    return degText(std::abs(a)) + QStringLiteral("°") + (a > 0 ? u'E' : u'W');
}

QString clockText(double hours) {
    if (!std::isfinite(hours)) return QStringLiteral("—");
    const long minutes = long(std::lround(mod(hours, 24) * 60)) % 1440;
    const long h = minutes / 60, m = minutes % 60;
    if (minutes == 12 * 60) return QStringLiteral("12 noon");
    if (minutes == 0) return QStringLiteral("12 midnight");
    const long shown = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(shown)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m."));
}

double Earth::parallelRadius(double lat) { return kRadius * cos4(lat); }

double Earth::alongParallel(double lat, double theta) {
    return theta / 360 * 2 * kTwentyTwoSevenths * parallelRadius(lat);
}

double Earth::nauticalAlongParallel(double lat, double theta) { return theta * 60 * cos4(lat); }

double Earth::longGap(double a, double b) {
    const double x = mod(std::abs(a - b), 360);
    return x > 180 ? 360 - x : x;
}

double Earth::centralAngle(double lat1, double long1, double lat2, double long2) {
    const double p1 = lat1 * kToRad, p2 = lat2 * kToRad, dl = (long2 - long1) * kToRad;
    const double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kToRad;
}

double Earth::greatCircle(double lat1, double long1, double lat2, double long2) {
    return alongMeridian(centralAngle(lat1, long1, lat2, long2));
}

double Earth::alongMeridian(double d) { return d / 360 * 2 * kTwentyTwoSevenths * kRadius; }

GlobeScene parallelsScene(double lat, double pLong, double qLong) {
    GlobeScene s;
    s.places = {{QStringLiteral("P"), lat, pLong}, {QStringLiteral("Q"), lat, qLong}};
    const double gap = signedGap(pLong, qLong);
    for (int i = 0; i <= 60; ++i) s.path.push_back({lat, pLong + gap * i / 60});
    s.dashed = true;
    s.parallel = lat;
    s.side = GlobeSide::section;
    return s;
}

GlobeScene meridiansScene(double lon, double pLat, double qLat) {
    GlobeScene s;
    s.places = {{QStringLiteral("P"), pLat, lon}, {QStringLiteral("Q"), qLat, lon}};
    for (int i = 0; i <= 60; ++i) s.path.push_back({pLat + (qLat - pLat) * i / 60, lon});
    s.meridianA = lon;
    return s;
}

GlobeScene timeScene(double aLong, double bLong, double clockA) {
    GlobeScene s;
    s.places = {{QStringLiteral("A"), 0, aLong}, {QStringLiteral("B"), 0, bLong}};
    s.meridianA = aLong;
    s.meridianB = bLong;
    s.side = GlobeSide::clocks;
    s.clockA = clockA;
    s.clockB = clockA + signedGap(aLong, bLong) / 15;
    return s;
}

std::vector<LatLong> greatCirclePoints(double lat1, double long1, double lat2, double long2) {
    const auto unit = [](double lat, double lon) {
        const double p = lat * kToRad, l = lon * kToRad;
        return std::array<double, 3>{std::cos(l) * std::cos(p), std::sin(l) * std::cos(p), std::sin(p)};
    };
    const auto v1 = unit(lat1, long1), v2 = unit(lat2, long2);
    const double dot = v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2];
    const double w = std::acos(std::clamp(dot, -1.0, 1.0));
    if (!(w >= 1e-6) || std::abs(w - std::numbers::pi) < 1e-6) return {};
    std::vector<LatLong> out;
    out.reserve(61);
    const double sw = std::sin(w);
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double a = std::sin((1 - t) * w) / sw, b = std::sin(t * w) / sw;
        const double z = std::clamp(a * v1[2] + b * v2[2], -1.0, 1.0);
        out.push_back({std::asin(z) / kToRad, std::atan2(a * v1[1] + b * v2[1], a * v1[0] + b * v2[0]) / kToRad});
    }
    return out;
}

GlobeLayout::GlobeLayout(const QSizeF& size, bool side) {
    const double w = size.width(), h = size.height();
    const double room = side ? w - 200 : w;
    const double d = std::min(h - 30, room - 10);
    r = d / 2 - 6;
    c = side ? QPointF(d / 2 + 4, h / 2) : QPointF(w / 2, h / 2);
    if (side) strip = QRectF(w - 180, 10, 176, h - 20);
    area = QRectF(0, 0, side ? w - 184 : w, h);
}

QPointF GlobeLayout::labelCorner(const QPointF& at, const QSizeF& text) const {
    const QPointF d = at - c;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = length < 1 ? QPointF(0, -1) : d / length;
    const auto offset = [](double v, double size) { return v < -0.3 ? -size : v > 0.3 ? 0 : -size / 2; };
    QPointF corner = at + 12 * u + QPointF(offset(u.x(), text.width()), offset(u.y(), text.height()));
    // The label's white box stands 3 px out from its text.
    const QRectF room = area.adjusted(3, 3, -3, -3);
    if (room.contains(QRectF(corner, text))) return corner;
    corner.setX(safeClamp(corner.x(), room.left(), room.right() - text.width()));
    corner.setY(safeClamp(corner.y(), room.top(), room.bottom() - text.height()));
    const QRectF box = QRectF(corner, text).adjusted(-3, -3, 3, 3);
    if (box.intersects(QRectF(at - QPointF(7, 7), QSizeF(14, 14)))) {
        const double above = at.y() - 12 - text.height();
        corner.setY(above >= room.top() ? above : at.y() + 12);
    }
    return corner;
}

GlobeProjection::Point GlobeProjection::at(double lat, double lon) const {
    const double p = lat * kToRad, p0 = tilt * kToRad, dl = (lon - spin) * kToRad;
    const double x = std::cos(p) * std::sin(dl);
    const double y = -(std::cos(p0) * std::sin(p) - std::sin(p0) * std::cos(p) * std::cos(dl));
    const double near = std::sin(p0) * std::sin(p) + std::cos(p0) * std::cos(p) * std::cos(dl);
    return {c + QPointF(x, y) * r, near >= -1e-9};
}

} // namespace qb::globe
