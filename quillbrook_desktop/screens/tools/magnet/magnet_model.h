#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::magnet {

// The tool's number text: rounded to `places`, trailing zeros and a bare
// point dropped, the whole part grouped by ",", "−" for a negative.
QString groupedText(double x, int places = 2);
// An answer's number: two places from 1 up, three below.
QString v(double x);

// What makes the field in the "Fields" page, in the order of its chips; the
// names are the lab's option keys.
enum class FieldSource { magnet, attract, repel, wire, solenoid };
inline constexpr int kSources = 5;
QString sourceKey(FieldSource source);
QString sourceLabel(FieldSource source);
std::optional<FieldSource> sourceFromKey(const QString& key);

struct Pole {
    double x = 0, y = 0;
    double strength = 0;  // +1 north, −1 south
};
struct Current {
    double x = 0, y = 0;
    double current = 0;   // +1 out of the page, −1 into it
};

// A picture model of the field, in world units of the drawing (x right, y
// up, origin at the centre): only the direction and the crowding of the
// lines mean anything. `at` is virtual so a field with more in it (the
// catapult field) is traced the same way.
class MagneticField {
public:
    MagneticField(FieldSource source, bool currentOut);
    virtual ~MagneticField() = default;

    FieldSource source() const { return source_; }
    bool currentOut() const { return currentOut_; }
    const std::vector<Pole>& poles() const { return poles_; }
    const std::vector<Current>& currents() const { return currents_; }
    // Uniform inside the solenoid; outside, inverse-square poles, plus 1/r
    // circles round the wire (the solenoid's conductors are drawn but left
    // out of the sum: outside, its poles stand for them).
    virtual QPointF at(double x, double y) const;

private:
    FieldSource source_;
    bool currentOut_;
    // Worked out once: a trace asks for the field thousands of times.
    std::vector<Pole> poles_;
    std::vector<Current> currents_;
};

// A world rectangle for tracing: a point stops the line when x < left,
// x ≥ right, y < bottom or y ≥ top.
struct WorldBounds {
    double left = 0, right = 0, bottom = 0, top = 0;
};

// One field line from `start`, forwards along the field in midpoint steps
// of `step`: it stops where the field vanishes, at the bounds (the first
// point outside kept), on closing on itself after 20 steps, or within 0.18
// of a south pole. At most most + 1 points.
std::vector<QPointF> traceLine(const MagneticField& field, QPointF start, const WorldBounds& bounds, int most = 900,
                               double step = 0.04);

// The field of the force picture: the magnet's uniform field (twice B, from
// N on the left to S on the right) with the wire's own circles added, so the
// lines crowd on one side of the wire.
class CatapultField : public MagneticField {
public:
    CatapultField(double b, bool wireOut) : MagneticField(FieldSource::wire, true), b_(b), current_(wireOut ? 1 : -1) {}
    QPointF at(double x, double y) const override;

private:
    double b_;
    double current_;
};

// Where field lines start in the "Fields" picture: 16 round each north pole
// (the solenoid keeps the seven pointing away from the coil and adds four
// just outside its north end), or six along the wire's x axis.
std::vector<QPointF> fieldSeeds(const MagneticField& field);
// Whether a compass would sit on a drawn object.
bool insideObject(FieldSource source, double x, double y);
// The compass grid: 9 × 5 places where the field is not zero and no object
// sits, with the field there.
struct Compass {
    QPointF at;
    QPointF field;
};
std::vector<Compass> compasses(const MagneticField& field);

// The left panel's explanation of a source.
QString fieldExplanation(FieldSource source, bool currentOut);
// The readings "north_end" and "field_direction".
QString northEndText(FieldSource source, bool currentOut);
QString circlesText(FieldSource source, bool currentOut);

// The force on a current in a field: F = BIL sin θ, θ in degrees.
double forceNewtons(double b, double i, double l, double angleDegrees);
// "upwards", "downwards" or "not at all" (only at θ = 0).
QString pushedText(bool wireOut, double angleDegrees);
QString forceCaption(bool wireOut);

// A transformer: turns, primary voltage and current, efficiency (fraction).
struct PowerTransformer {
    double np = 200, ns = 1000, vp = 240, ip = 2, efficiency = 0.95;

    double vs() const { return vp * ns / np; }
    double powerIn() const { return vp * ip; }
    double powerOut() const { return vp * ip * efficiency; }
    double is() const { return powerOut() / vs(); }
    // "Step-up: Vs", "Step-down: Vs" or "Vs".
    QString vsLabel() const;
    QString heading() const;
};

// 100 kW sent down 0.5 Ω of cable at `volts`.
struct Transmission {
    static constexpr double kPower = 100000;
    static constexpr double kResistance = 0.5;
    double volts = 11000;

    double current() const { return kPower / volts; }
    double heat() const { return current() * current() * kResistance; }
    double share() const { return heat() / kPower * 100; }
    // The "cable" reading.
    QString text() const;
};
// "400 V", "11 kV", …
QString voltsChip(double volts);

} // namespace qb::magnet
