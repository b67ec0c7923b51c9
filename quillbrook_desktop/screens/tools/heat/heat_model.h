#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qb::heat {

// The heat lab's number text: the kinematics tools' three figures (whole
// numbers plainly, "−" for a minus), so 774.5 s reads "775".
QString sig(double x);

// An energy: the nearest whole number (halves away from zero); below 1000
// in size, sig of x itself (12.34 → "12.3"), else the whole number grouped
// in threes ("1,549,000", "−1,234").
QString joules(double x);

// One stage of heating ice to steam. A stage whose `from` equals its `to`
// is a change of state: melting at 0 °C, boiling at 100 °C.
struct Stage {
    QString label;
    double from = 0;    // °C at its start
    double to = 0;      // °C at its end
    double energy = 0;  // J it takes
    QString working;    // its formula, "mL = 0.5 × 336,000"
};

// The stages of heating `mass` kg of ice from `start` to `end` °C: warming
// the ice (only from below 0), melting, warming the water, boiling and
// warming the steam (only to above 100).
std::vector<Stage> heatingCurve(double mass, double start, double end);
double totalEnergy(const std::vector<Stage>& stages);

// Where the heating stands after q joules: the temperature, and on a flat
// stage the whole per cent done ("61% melted", "50% boiled away"). The exact
// end of a stage belongs to it; past the last, its end and no note.
struct HeatState {
    double temperature = 0;
    QString note;
};
HeatState stateAfter(const std::vector<Stage>& stages, double q);

// How much of the ice has melted and of the water boiled away after q joules
// (each 0 to 1).
struct Changes {
    double melted = 0;
    double boiled = 0;
};
Changes changesAfter(const std::vector<Stage>& stages, double q);

// A metal for the hot block.
struct Stuff {
    QString name;   // lower case, the lab option
    double c = 0;   // J/kg K

    QString displayName() const;  // "Copper"
    QString label() const;        // "Copper (c = 400 J/kg K)"
};
const std::vector<Stuff>& metals();
// The metal of that name; none for another text.
std::optional<Stuff> metalNamed(const QString& name);

// A hot block dropped into water, with or without a copper calorimeter
// (`cup` kg; 0 for none), settling by heat lost = heat gained.
struct Mixture {
    static constexpr double kWater = 4200;
    static constexpr double kCup = 400;

    Stuff metal;
    double metalMass = 0;
    double metalTemp = 0;
    double waterMass = 0;
    double waterTemp = 0;
    double cup = 0;

    double blockCapacity() const { return metalMass * metal.c; }             // A, J/K
    double coldCapacity() const { return waterMass * kWater + cup * kCup; }  // K, J/K
    double finalTemp() const;
    double heatLost() const;
    double heatGained() const;
    // The four lines of the worked solution.
    QStringList working() const;
};

// The heating curve's drawing worked out for a canvas: the plot, the
// beaker and what is in it. `drawn` is false when the canvas has no room
// for the plot (it is then not painted at all).
struct CurveLayout {
    bool drawn = false;
    double W = 0, H = 0;
    double xR = 0;       // the energy axis' right end
    double tMin = -30;   // the temperature at the bottom of the scale
    double total = 0;    // J
    double supplied = 0; // J, a
    double temperature = 0;
    double d = 0;        // the beaker's width
    QRectF beaker;       // xb, yt, d, 0.5 H
    Changes changes;
    double water = 0;    // the water's height in the beaker
    int cubes = 0;       // ice cubes still to draw
    double cubeWidth = 0;
    std::vector<QRectF> cubeRects;
    struct Bubble {
        QPointF centre;
        double radius = 0;
    };
    std::vector<Bubble> bubbles;  // while boiling
    bool steam = false;
    bool flame = false;

    double x(double energy) const;
    double y(double celsius) const;
    QPointF marker() const { return {x(supplied), y(temperature)}; }
};
CurveLayout curveLayout(const QSizeF& size, const std::vector<Stage>& stages, double suppliedFraction);

// The mixture's drawing worked out for a canvas. `drawn` is false when the
// beaker would be too small to hold the block and the thermometer.
struct MixLayout {
    bool drawn = false;
    double W = 0, H = 0;
    QRectF beaker;      // xl, yt, a × b
    QRectF waterRect;
    QRectF block;
    double xt = 0;      // the thermometer's x
    double columnTop = 0;
    double settled = 0;
    bool bars = false;  // room for the two heat bars below
    double lostLength = 0;
    double gainedLength = 0;
};
MixLayout mixLayout(const QSizeF& size, const Mixture& mixture);

// A practice question of the heat lab: six kinds (warming water, a metal's
// specific heat capacity, latent heat, ice to water, the kettle, the method
// of mixtures).
struct HeatQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static HeatQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static HeatQuestion make(int kind, SeededRandom& rng);

    // The first number typed (commas dropped, "−" read as "-") within
    // max(1 %, 0.05) of the answer.
    bool check(const QString& typed) const;
    // joules of the answer, a space and the unit.
    QString answerText() const;
};

} // namespace qb::heat
