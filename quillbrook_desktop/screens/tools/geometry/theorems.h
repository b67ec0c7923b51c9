#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace qb::geometry {

// The seven circle theorems, in chip order.
enum class Theorem { centre, segment, semicircle, cyclic, tangent, tangents, alternate };

inline constexpr std::array<Theorem, 7> kTheorems{Theorem::centre,  Theorem::segment,  Theorem::semicircle, Theorem::cyclic,
                                                 Theorem::tangent, Theorem::tangents, Theorem::alternate};

// A point's name to its angle on the unit circle in degrees, 0 up to 360;
// the two tangents keep "E" (a direction) and "Ed" (a distance in radii).
using PointMap = QMap<QString, double>;

QString theoremLabel(Theorem t);
QString theoremName(Theorem t);
QString theoremStatement(Theorem t);
std::optional<Theorem> theoremNamed(const QString& name);
// The points the learner drags, in order.
QStringList theoremHandles(Theorem t);
PointMap theoremStart(Theorem t);

// The unit point at an angle, and the anticlockwise arc from a to b (0 up to 360).
QPointF onCircle(double degrees);
double arcFrom(double a, double b);

// The measures of a theorem's figure, made afresh where they are needed.
struct CircleReading {
    Theorem theorem = Theorem::centre;
    PointMap points;

    QPointF p(const QString& name) const;
    // The tangent direction at A pointing away from C, and its angle with AB.
    std::pair<QPointF, double> alternateAngle() const;
    // (E, A, B) in unit coordinates for E in direction e at distance d radii.
    static std::tuple<QPointF, QPointF, QPointF> tangentsFrom(double e, double d);
    // The arc AB that does not hold P: (anticlockwise start, sweep).
    std::pair<double, double> arcAway() const;
    // Whether P and Q stand in different segments of chord AB.
    bool differentSegments() const;
    QStringList lines() const;
};

// The circle on a canvas: centred, radius 0.3 of the smaller side.
struct CircleGeo {
    QPointF centre;
    double radius = 0;

    explicit CircleGeo(QSizeF size);
    QPointF screen(QPointF unit) const;
    QPointF unit(QPointF canvas) const;
    // Too small to draw or drag on.
    bool empty() const { return !(radius > 0); }
};

// The point map after a move of a named point towards a unit point, under
// the theorem's rules; the map unchanged when the rules refuse it.
PointMap moved(Theorem theorem, const PointMap& points, const QString& name, QPointF unit);

// The canvas position of a handle as the painter draws it.
QPointF handleAt(Theorem theorem, const PointMap& points, const QString& name, const CircleGeo& geo);
// The handle a press picks: the nearest strictly within 30 px, the first on a tie.
std::optional<QString> handleNear(Theorem theorem, const PointMap& points, const CircleGeo& geo, QPointF press);

// The angle of a named point for the lab: B of the semicircle opposite A;
// a name that is not a handle (or not stored) 0.
double pointAt(Theorem theorem, const PointMap& points, const QString& name);
// The lab's move of a named handle to an angle: E of the two tangents set
// directly (its distance kept), every other through the move rules.
PointMap placed(Theorem theorem, const PointMap& points, const QString& name, double degrees);

// The freest of eight directions (22.5° + k·45°, canvas radians) round a
// centre, away from the given canvas points.
double freestDirection(QPointF centre, const QList<QPointF>& points);

} // namespace qb::geometry
