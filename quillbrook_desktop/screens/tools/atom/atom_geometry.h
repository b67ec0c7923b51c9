#pragma once

#include "quillbrook_desktop/screens/tools/atom/atom_model.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace qb::atom {

// Where the atom builder's two drawings put things, worked out without a
// painter so that tests can check the numbers. Every coordinate is finite;
// a canvas without room gives an empty layout.

struct Nucleon {
    QPointF at;
    bool proton = false;
};

struct Ring {
    double radius = 0;
    std::vector<QPointF> electrons;
};

// The Bohr model: the model takes the canvas less a 170-px strip on the right.
struct BohrLayout {
    bool drawn = false;       // false: no room (W ≤ 170 or R ≤ 0), draw nothing
    QPointF centre;
    double reach = 0;         // R
    double step = 0;          // the ring step s
    double particle = 0;      // the nucleon radius r
    double nucleus = 0;       // the nucleus disc's radius
    std::vector<Nucleon> nucleons;
    std::vector<Ring> rings;
};

inline constexpr double kStripWidth = 170;
inline constexpr double kElectronRadius = 7;

// `turn`: seconds of the ticker; the inner shell turns 0.6 rad a second,
// shell k + 1 at 0.6 / (k + 1).
BohrLayout bohrLayout(const Atom& atom, double width, double height, double turn);

// The isotope bars on a mass scale with the balance point.
struct IsotopeBar {
    int mass = 0;
    double abundance = 0;
    double x = 0;        // the centre
    QRectF rect;         // from the axis up; no height for a share of 0
};

struct IsotopeLayout {
    bool drawn = false;  // false: no room for the scale or the bars
    double baseline = 0; // y0
    int lo = 0, hi = 0;  // the scale's ends
    std::vector<double> ticks;  // x of each whole mass from lo to hi
    std::vector<IsotopeBar> bars;
    std::optional<double> balance;  // the relative atomic mass
    std::optional<double> balanceX;
};

IsotopeLayout isotopeLayout(const Isotopes& isotopes, double width, double height);

// x of a mass on that scale.
double scaleX(double mass, int lo, int hi, double width);

} // namespace qb::atom
