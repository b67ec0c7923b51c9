#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace qb::projectile {

// A launch: speed u m/s, angle θ degrees above the level, height h m above
// the ground, and g m/s². Derived values follow the equations of motion
// without air resistance; positions are across and up from the foot of the
// launch point.
struct Flight {
    double u = 20;
    double theta = 40;
    double h = 0;
    double g = 9.8;

    // Exactly 0 at θ = 90 (ux) and at θ = 0 (uy), where cos and sin round.
    double ux() const;
    double uy() const;
    double time() const;  // until the ball is back at ground level
    double timeToTop() const { return uy() / g; }
    double top() const;   // the greatest height above the ground
    double range() const { return ux() * time(); }
    QPointF at(double t) const;
    QPointF velocity(double t) const;
    // Only θ = 0 at h = 0 stays on the ground.
    bool flies() const { return time() > 1e-9; }

    // The speed and the angle below the level at landing, degrees.
    double landingSpeed() const;
    double landingAngle() const;

    // All four values equal.
    bool sameAs(const Flight& other) const;
};

// The complementary-angle flight from level ground: same u and g, 90 − θ.
Flight partnerOf(const Flight& f);
// Whether the partner check box is offered: level ground, 0 < θ < 90, θ ≠ 45.
bool partnerOffered(const Flight& f);
// Whether a partner that is switched on can be drawn: level ground, 0 < θ < 90.
bool partnerDrawable(const Flight& f);
QString partnerLabel(double theta);  // "Show 60°: the same range"

struct Preset {
    QString name;
    Flight flight;
};
const std::array<Preset, 4>& presets();

// At most this many earlier launches stay drawn.
inline constexpr int kKeptPaths = 4;
// Appends a launch to the kept paths, oldest first: nothing when it repeats
// the last one; the oldest goes when more than four are kept.
void keepLaunch(std::vector<Flight>& kept, const Flight& f);

// A launch plays in real time, slowed to at least 900 ms and sped up to at
// most 3000 ms; whole milliseconds.
int launchDurationMs(double flightTime);

// The landing note: "straight down" when nothing moves across, else the
// angle below the level ("30° below the level").
QString landingNote(const Flight& f);

struct FlightLine {
    QString label;
    QString text;
};
// "Parts of u", then the time of flight, greatest height and range, worked
// for level ground or for a launch from a height.
QList<FlightLine> flightWorking(const Flight& f);

// The field drawing's frame on a canvas W × H: extents fitted to every
// flight on show that flies (10 m both ways when none does), s pixels per
// metre, the foot of the launch point at (44, H − 30). s is 0 or less when
// the canvas has no room (W ≤ 62 or H ≤ 48): then only the ground is drawn.
struct FieldLayout {
    double width = 0;
    double height = 0;
    double maxRange = 10;
    double maxTop = 10;
    double scale = 0;

    static FieldLayout fit(double width, double height, const std::vector<Flight>& onShow);
    bool hasRoom() const { return scale > 0; }
    QPointF px(QPointF metres) const;
    // The grid step in metres, niceStep(80 / s); 0 without room.
    double gridStep() const;
    // 121 points from at(0) to at(until), in pixels.
    std::vector<QPointF> path(const Flight& f, double until) const;
    // The velocity arrows' scale: the launch velocity is 140 px long.
    static double arrowScale(const Flight& f);
};

// An arrow's head from a to b: the tip b and the two corners 10 px back
// along the directions a ∓ 0.45 rad; none when a and b are under 6 px apart.
std::optional<std::array<QPointF, 3>> arrowHead(QPointF a, QPointF b);

// The pieces [from, to] of a dashed line along a length: 6 on, 6 off.
std::vector<std::pair<double, double>> dashes(double length);

} // namespace qb::projectile
