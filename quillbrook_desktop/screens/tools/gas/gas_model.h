#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::gas {

// The four laws the tool explores; a law's key is its lab option.
enum class GasLaw { boyle, charles, pressure, general };
inline constexpr GasLaw kLaws[] = {GasLaw::boyle, GasLaw::charles, GasLaw::pressure, GasLaw::general};
QString lawKey(GasLaw law);
QString lawLabel(GasLaw law);
QString lawRule(GasLaw law);
std::optional<GasLaw> lawOfKey(const QString& key);

// One state of the tool's gas: kPa, dm³, K, always with PV ÷ T = 1/3.
struct Gas {
    double pressure = 100;
    double volume = 1;
    double temperature = 300;

    // P = T ÷ (3V).
    static Gas from(double volume, double temperature);
};

// The gas the tool shows: under Charles's law the pressure is held at
// 100 kPa and V = T ÷ 300 (the set volume is not used); under the others,
// Gas::from of the set volume and temperature.
Gas gasOf(GasLaw law, double volume, double temperature);

// The law line of the explore column ("P × V = 100 × 1 = 100, the same at
// every volume."), and the "constant" reading ("P × V = 100"). Fixed places
// keep their zeros (0.00333, 0.3333).
QString lawLine(GasLaw law, const Gas& gas);
QString constantText(GasLaw law, const Gas& gas);

// One particle: its place in the unit square of the gas space and its
// direction (a unit vector).
struct Particle {
    QPointF p;
    QPointF u;
};
// The 40 particles of every opening (a generator seeded with 3).
std::vector<Particle> startingParticles();
// The particles' speed at T kelvin, in gas spaces per second.
double particleSpeed(double temperature);
// Moves every particle dt seconds on, clamping it to an edge it crosses
// and turning that component of its direction back.
void stepParticles(std::vector<Particle>& particles, double dt, double temperature);
// The 14 particles of the catalogue tile (seed 4): r1, r2 each.
std::vector<QPointF> tileParticles();

// The explore drawing worked out for a canvas.
struct GasLayout {
    bool drawn = false;       // the gas space has room inside its 6-px insets
    double W = 0, H = 0;
    double xc = 0, yb = 0;    // the cylinder's open end and its bottom
    double xp = 0;            // the piston's face
    double warmth = 0;        // e: 0 at 150 K, 1 at 600 K
    QPointF gauge;            // the gauge's centre
    double needle = 0;        // its angle, radians clockwise from the right
    bool graph = false;       // the graph has width and height
    double xg = 0, yg = 0, xe = 0;

    // Where a particle is drawn.
    QPointF particleAt(const QPointF& p) const { return {26 + p.x() * (xp - 32), 46 + p.y() * (yb - 52)}; }
};
GasLayout gasLayout(const QSizeF& size, const Gas& gas);

// The law's graph: its axes, line, marker and caption, in the law's values.
struct GasGraph {
    QString across, up;
    double acrossEnd = 0, upEnd = 0;
    std::vector<double> acrossTicks, upTicks;
    std::vector<QPointF> line;  // in (across, up) values
    QPointF marker;
    QString caption;
};
GasGraph gasGraph(GasLaw law, const Gas& gas);

// A practice question on the gas laws: Boyle's law, Charles's law, the
// pressure law, the general gas equation, and kelvin and Celsius. Working
// lines mark subscripts with "_{…}".
struct GasQuestion : PracticeQuestion {
    static constexpr int kKinds = 5;

    static GasQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static GasQuestion make(int kind, SeededRandom& rng);

    // The first number typed (commas dropped, "−" read as "-") within
    // max(1 %, 0.05) of the answer.
    bool check(const QString& typed) const;
    // g3 of the answer, a space and the unit.
    QString answerText() const;
};

} // namespace qb::gas
