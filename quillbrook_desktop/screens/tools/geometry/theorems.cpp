#include "quillbrook_desktop/screens/tools/geometry/theorems.h"

#include "quillbrook_desktop/screens/tools/geometry/construction.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::geometry {

namespace {

constexpr double kPi = std::numbers::pi;
// How close two points of one figure may come, in degrees.
constexpr double kApart = 8;
constexpr double kGrab = 30;

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }
int sign(double x) { return (x > 0) - (x < 0); }
QString degrees(double x) { return placesText(x, 1) + QStringLiteral("°"); }

struct TheoremRow {
    Theorem theorem;
    const char* name;
    const char* label;
    const char* statement;
    QStringList handles;
    PointMap start;
};

const std::array<TheoremRow, 7>& rows() {
    static const std::array<TheoremRow, 7> table{{
        {Theorem::centre, "centre", "At the centre",
         "The angle at the centre is twice the angle at the circumference standing on the same arc.",
         {"A", "B", "P"}, {{"A", 215}, {"B", 325}, {"P", 95}}},
        {Theorem::segment, "segment", "Same segment", "Angles in the same segment are equal.", {"A", "B", "P", "Q"},
         {{"A", 205}, {"B", 335}, {"P", 70}, {"Q", 125}}},
        {Theorem::semicircle, "semicircle", "Semicircle", "The angle in a semicircle is a right angle.", {"A", "B", "P"},
         {{"A", 180}, {"P", 65}}},
        {Theorem::cyclic, "cyclic", "Cyclic quadrilateral", "The opposite angles of a cyclic quadrilateral add up to 180°.",
         {"A", "B", "C", "D"}, {{"A", 110}, {"B", 200}, {"C", 300}, {"D", 30}}},
        {Theorem::tangent, "tangent", "Tangent and radius",
         "A tangent is perpendicular to the radius at the point where it touches.", {"T"}, {{"T", 55}}},
        {Theorem::tangents, "tangents", "Two tangents",
         "The two tangents from a point outside the circle are equal in length.", {"E"}, {{"E", 0}, {"Ed", 1.5}}},
        {Theorem::alternate, "alternate", "Alternate segment",
         "The angle between a tangent and a chord equals the angle in the alternate segment.", {"A", "B", "C"},
         {{"A", 270}, {"B", 35}, {"C", 140}}},
    }};
    return table;
}

const TheoremRow& row(Theorem t) { return rows()[std::size_t(t)]; }

// The unit positions of E and its points of contact.
std::tuple<QPointF, QPointF, QPointF> tangentPoints(const PointMap& points) {
    return CircleReading::tangentsFrom(points.value(QStringLiteral("E")), points.value(QStringLiteral("Ed"), 1.5));
}

} // namespace

QString theoremLabel(Theorem t) { return QString::fromUtf8(row(t).label); }
QString theoremName(Theorem t) { return QString::fromLatin1(row(t).name); }
QString theoremStatement(Theorem t) { return QString::fromUtf8(row(t).statement); }
QStringList theoremHandles(Theorem t) { return row(t).handles; }
PointMap theoremStart(Theorem t) { return row(t).start; }

std::optional<Theorem> theoremNamed(const QString& name) {
    for (const TheoremRow& r : rows())
        if (name == QLatin1String(r.name)) return r.theorem;
    return std::nullopt;
}

QPointF onCircle(double degrees) { return polar(QPointF(0, 0), 1, degrees); }

double arcFrom(double a, double b) { return mod360(b - a); }

QPointF CircleReading::p(const QString& name) const { return onCircle(points.value(name)); }

std::pair<QPointF, double> CircleReading::alternateAngle() const {
    const QPointF a = p(QStringLiteral("A")), b = p(QStringLiteral("B")), c = p(QStringLiteral("C"));
    QPointF t(-a.y(), a.x());
    if (sign(cross(b - a, c - a)) == sign(cross(b - a, t))) t = -t;
    return {t, angleAt(a, a + t, b)};
}

std::tuple<QPointF, QPointF, QPointF> CircleReading::tangentsFrom(double e, double d) {
    const QPointF outside = polar(QPointF(0, 0), d, e);
    // Inside the circle there are no tangents: the points of contact meet at E's direction.
    const double beta = std::acos(std::clamp(d > 0 ? 1 / d : 1.0, -1.0, 1.0)) / kRadian;
    return {outside, onCircle(e + beta), onCircle(e - beta)};
}

std::pair<double, double> CircleReading::arcAway() const {
    const double a = points.value(QStringLiteral("A")), b = points.value(QStringLiteral("B"));
    const double ab = arcFrom(a, b), ap = arcFrom(a, points.value(QStringLiteral("P")));
    if (ab <= ap) return {a, ab};
    return {b, 360 - ab};
}

bool CircleReading::differentSegments() const {
    const double a = points.value(QStringLiteral("A"));
    const double ab = arcFrom(a, points.value(QStringLiteral("B")));
    const bool pIn = arcFrom(a, points.value(QStringLiteral("P"))) < ab;
    const bool qIn = arcFrom(a, points.value(QStringLiteral("Q"))) < ab;
    return pIn != qIn;
}

QStringList CircleReading::lines() const {
    const QPointF a = p(QStringLiteral("A")), b = p(QStringLiteral("B")), c = p(QStringLiteral("C")), d = p(QStringLiteral("D"));
    const QPointF pp = p(QStringLiteral("P")), q = p(QStringLiteral("Q"));
    switch (theorem) {
    case Theorem::centre: {
        const double sweep = arcAway().second;
        return {QStringLiteral("∠APB = ") + degrees(angleAt(pp, a, b)),
                (sweep > 180 ? QStringLiteral("Reflex ∠AOB") : QStringLiteral("∠AOB")) + QStringLiteral(" = ") + degrees(sweep) +
                    QStringLiteral(" = 2 × ") + degrees(sweep / 2)};
    }
    case Theorem::segment: {
        const double atP = angleAt(pp, a, b), atQ = angleAt(q, a, b);
        QStringList out{QStringLiteral("∠APB = ") + degrees(atP), QStringLiteral("∠AQB = ") + degrees(atQ)};
        if (differentSegments())
            out << QStringLiteral("P and Q are now in different segments: ABPQ is a cyclic quadrilateral, and the two angles "
                                  "add up to ") +
                       degrees(atP + atQ) + QStringLiteral(".");
        return out;
    }
    case Theorem::semicircle:
        return {QStringLiteral("AB is a diameter."), QStringLiteral("∠APB = ") + degrees(angleAt(pp, a, -a))};
    case Theorem::cyclic: {
        const double atA = angleAt(a, d, b), atB = angleAt(b, a, c), atC = angleAt(c, b, d), atD = angleAt(d, c, a);
        const auto sum = [](const QString& name, double x, double y) {
            return name + QStringLiteral(" = ") + degrees(x) + QStringLiteral(" + ") + degrees(y) + QStringLiteral(" = ") +
                   degrees(x + y);
        };
        return {sum(QStringLiteral("∠A + ∠C"), atA, atC), sum(QStringLiteral("∠B + ∠D"), atB, atD)};
    }
    case Theorem::tangent: return {QStringLiteral("∠OTX = 90.0°, wherever T is.")};
    case Theorem::tangents: {
        const auto [e, ta, tb] = tangentPoints(points);
        const QPointF o(0, 0);
        return {QStringLiteral("EA = ") + placesText(norm(e - ta) * 3, 2) + QStringLiteral(" cm"),
                QStringLiteral("EB = ") + placesText(norm(e - tb) * 3, 2) + QStringLiteral(" cm"),
                QStringLiteral("∠OEA = ") + degrees(angleAt(e, o, ta)) + QStringLiteral(", ∠OEB = ") + degrees(angleAt(e, o, tb))};
    }
    case Theorem::alternate:
        return {QStringLiteral("Between the tangent and AB: ") + degrees(alternateAngle().second),
                QStringLiteral("∠ACB = ") + degrees(angleAt(c, a, b))};
    }
    return {};
}

CircleGeo::CircleGeo(QSizeF size)
    : centre(size.width() / 2, size.height() / 2), radius(0.3 * std::min(size.width(), size.height())) {}

QPointF CircleGeo::screen(QPointF u) const { return {centre.x() + u.x() * radius, centre.y() - u.y() * radius}; }

QPointF CircleGeo::unit(QPointF canvas) const {
    if (empty()) return {};
    return {(canvas.x() - centre.x()) / radius, (centre.y() - canvas.y()) / radius};
}

PointMap moved(Theorem theorem, const PointMap& points, const QString& name, QPointF unit) {
    const double theta = mod360(std::atan2(unit.y(), unit.x()) / kRadian);
    if (!std::isfinite(theta)) return points;
    PointMap out = points;
    if (theorem == Theorem::tangents) {
        out[QStringLiteral("E")] = theta;
        out[QStringLiteral("Ed")] = std::clamp(norm(unit), 1.2, 1.55);
        return out;
    }
    if (theorem == Theorem::semicircle && name == QLatin1String("B")) return moved(theorem, points, QStringLiteral("A"), onCircle(theta + 180));
    const QStringList handles = theoremHandles(theorem);
    if (!handles.contains(name)) return points;
    if (theorem == Theorem::cyclic) {
        const qsizetype i = handles.indexOf(name);
        const double prev = points.value(handles[(i + 3) % 4]), next = points.value(handles[(i + 1) % 4]);
        const double along = arcFrom(prev, theta);
        if (!(along > kApart && along < arcFrom(prev, next) - kApart)) return points;
        out[name] = theta;
        return out;
    }
    QList<double> fresh{theta}, others;
    if (theorem == Theorem::semicircle) {
        const double a = points.value(QStringLiteral("A"));
        if (name == QLatin1String("A")) {
            fresh << mod360(theta + 180);
            others << points.value(QStringLiteral("P"));
        } else {
            others << a << mod360(a + 180);
        }
    } else {
        for (const QString& h : handles)
            if (h != name) others << points.value(h);
    }
    for (double n : fresh)
        for (double o : others)
            if (!(std::min(arcFrom(n, o), arcFrom(o, n)) > kApart)) return points;
    out[name] = theta;
    return out;
}

QPointF handleAt(Theorem theorem, const PointMap& points, const QString& name, const CircleGeo& geo) {
    if (theorem == Theorem::tangents) return geo.screen(std::get<0>(tangentPoints(points)));
    if (theorem == Theorem::semicircle && name == QLatin1String("B")) return geo.screen(onCircle(points.value(QStringLiteral("A")) + 180));
    return geo.screen(onCircle(points.value(name)));
}

std::optional<QString> handleNear(Theorem theorem, const PointMap& points, const CircleGeo& geo, QPointF press) {
    if (geo.empty()) return std::nullopt;
    std::optional<QString> best;
    double bestDistance = kGrab;
    for (const QString& h : theoremHandles(theorem)) {
        const double d = norm(handleAt(theorem, points, h, geo) - press);
        if (d < bestDistance) {
            bestDistance = d;
            best = h;
        }
    }
    return best;
}

double pointAt(Theorem theorem, const PointMap& points, const QString& name) {
    if (theorem == Theorem::semicircle && name == QLatin1String("B")) return mod360(points.value(QStringLiteral("A")) + 180);
    if (theoremHandles(theorem).contains(name) && points.contains(name)) return points.value(name);
    return 0;
}

PointMap placed(Theorem theorem, const PointMap& points, const QString& name, double degrees) {
    if (!theoremHandles(theorem).contains(name)) return points;
    if (theorem == Theorem::tangents) {
        PointMap out = points;
        out[QStringLiteral("E")] = mod360(degrees);
        return out;
    }
    return moved(theorem, points, name, onCircle(degrees));
}

double freestDirection(QPointF centre, const QList<QPointF>& points) {
    double best = 0, bestScore = -1;
    for (int k = 0; k < 8; ++k) {
        const double dir = (22.5 + k * 45) * kRadian;
        double score = kPi;
        for (QPointF p : points) {
            const double to = std::atan2(p.y() - centre.y(), p.x() - centre.x());
            double diff = std::fmod(std::abs(dir - to), 2 * kPi);
            if (diff > kPi) diff = 2 * kPi - diff;
            score = std::min(score, diff);
        }
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return best;
}

} // namespace qb::geometry
