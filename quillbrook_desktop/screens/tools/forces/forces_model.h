#pragma once

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qb::forces {

// The acceleration of free fall in this tool, m/s² (N/kg).
inline constexpr double kG = 10;
// Degrees to radians.
inline constexpr double kDegree = 3.14159265358979323846 / 180;

// The forces tool's number text: `places` decimals (two when not given),
// trailing zeros and then a trailing point dropped, "-0" written "0" and any
// other minus written "−" (U+2212). 6.018 → "6.02", 8.0 → "8", −0.001 → "0".
QString forceText(double value, int places = 2);

// Two forces at a point: the size of their resultant in newtons and its
// direction in degrees from F1 towards F2; (0, 0) when R < 1e-9, which has no
// direction.
struct Resultant {
    double size = 0;
    double direction = 0;
};
Resultant forceResultant(double f1, double f2, double angleDegrees);

// A block pulled up a slope (level ground at 0°) by a force parallel to it,
// with friction of coefficient μ; g = 10. Positive is up the slope.
struct PulledBlock {
    double mass = 10;   // kg
    double pull = 50;   // N
    double mu = 0.3;
    double slope = 0;   // degrees

    double weight() const { return mass * kG; }
    double normal() const;     // R = mg cos θ
    double downSlope() const;  // mg sin θ
    double ahead() const;      // what drives it up the slope: P − mg sin θ
    double limiting() const;   // μR
    bool stays() const;        // |ahead| ≤ μR (with a 1e-9 margin)
    double friction() const;   // as large as it must be, up to μR
    double acceleration() const;
    double net() const { return mass * acceleration(); }
    // Whether the pull at least matches the weight's part down the slope,
    // so friction points down the slope.
    bool frictionDown() const { return pull >= downSlope(); }

    bool operator==(const PulledBlock&) const = default;
};

// "It stays still: friction (…) matches …" or "It accelerates <way> at … m/s²."
QString accelText(const PulledBlock& block);
// "up the slope", "down the slope" or, on level ground, "forwards".
QString accelWay(const PulledBlock& block);

// Trolley A behind trolley B on a level track, velocities positive to the
// right; they meet only when A is strictly faster than B.
struct Collision {
    double massA = 2;
    double velocityA = 6;
    double massB = 1;
    double velocityB = 0;
    bool elastic = false;

    bool meet() const { return velocityA > velocityB; }
    double v1() const;
    double v2() const;
    double before() const { return massA * velocityA + massB * velocityB; }
    double after() const { return massA * v1() + massB * v2(); }
    double energyBefore() const;
    double energyAfter() const;

    bool operator==(const Collision&) const = default;
};

// The stone on a string: F = mv² ÷ r, a = v² ÷ r, T = 2πr ÷ v.
double centripetalForce(double mass, double speed, double radius);
double centripetalAcceleration(double speed, double radius);
double periodOfTurn(double speed, double radius);

// The collision run: a value from 0 to 1 over 3 s, worked out from the
// clock's milliseconds, so its state is right whenever it is read.
class CollisionRun {
public:
    static constexpr qint64 kDurationMs = 3000;

    // The run's value at `nowMs`: the set value while stopped, else the part
    // of the 3 s gone since play, held at 1.
    double value(qint64 nowMs) const;
    // Playing and not yet at its end at `nowMs`.
    bool playing(qint64 nowMs) const;
    // Plays forwards from 0.
    void play(qint64 nowMs);
    // Stops a playing run at this value (held to 0..1).
    void set(double value);

private:
    double value_ = 1;
    std::optional<qint64> startMs_;
};

// Geometry of the drawings, in the drawing's pixels (y down). Each is worked
// out from the drawing's size alone, so it is tested without painting.

// The vectors drawing: the scale (px per newton) and the drawn points.
struct VectorLayout {
    double k = 0;
    QPointF o, a, b, c, minusC;
    bool fits() const { return k > 0; }
};
VectorLayout vectorLayout(double f1, double f2, double angleDegrees, double width, double height);

// The slope drawing: the foot and top of the slope and the arrows' scale.
struct SlopeLayout {
    double run = 0;  // the slope's horizontal length
    QPointF foot, top;
    double scale = 0;  // px per newton
};
SlopeLayout slopeLayout(const PulledBlock& block, double width, double height);

// The track drawing at time t (0 to 3 s).
struct TrackLayout {
    double s = 1;        // the drawing's scale
    double y0 = 0;       // the baseline
    double trackY = 0;   // the track line
    double widthA = 0, widthB = 0;
    double k = 0;        // px per metre; ≤ 0 when the drawing is too narrow
    double tick = 1;     // the tick spacing, m
    double frontA = 0;   // A's front (right) edge
    double backB = 0;    // B's back (left) edge
    bool met = false;    // they meet and t ≥ 1.5
    bool fits() const { return k > 0; }
};
TrackLayout trackLayout(const Collision& collision, double t, double width, double height);
// The tick marks, centre first, while i·d·k < W/2: their x and whether i·d
// is a whole multiple of 5 m (a long tick). None when k ≤ 0.
struct TrackTick {
    double x = 0;
    bool major = false;
};
std::vector<TrackTick> trackTicks(const TrackLayout& layout, double width);

// The circle drawing.
struct CircleLayout {
    QPointF centre;
    double radius = 0;  // drawn radius R
    QPointF stone;      // P
    QPointF tangent;    // unit, the direction of motion
    double stoneRadius = 0;  // e
    double forceLength = 0;  // 24 to 0.8 R (the lower bound wins)
    double speedLength = 0;  // 24 to 0.6 R
};
CircleLayout circleLayout(double mass, double radius, double speed, double width, double height);

// An arrow from s to t: nothing under 2 px; else the shaft's end and the
// head's three corners (apex at t).
struct ArrowShape {
    QPointF shaftEnd;
    QPointF apex, left, right;
};
std::optional<ArrowShape> arrowShape(QPointF from, QPointF to);

// A dashed line from s to t: 6 px dashes, 4 px gaps, from s and never past
// t; none under 1 px.
std::vector<std::pair<QPointF, QPointF>> dashSegments(QPointF from, QPointF to);

// Where a segment's label goes: the middle of pq moved d along its normal
// (down the screen for a segment drawn left to right); p moved d down when
// p and q are under 1 px apart.
QPointF beside(QPointF p, QPointF q, double d);

// Whether every coordinate is finite.
bool finite(QPointF point);

} // namespace qb::forces
