#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qb::solutions {

// An ARGB colour, 0xAARRGGBB.
using Argb = std::uint32_t;

// The tool's colour (teal).
inline constexpr Argb kToolColour = 0xFF0E7490;

// ---- Number texts ----------------------------------------------------------

// x at `places` decimals (ties away from zero), trailing zeros and a bare
// point dropped, thousands grouped with ",", "−" for a negative.
QString n(double x, int places = 3);
// "10" and the power in superscript digits: ten(-2) is "10⁻²".
QString ten(int e);
// A positive amount: n(x, 4) from 0.001 up, else "m × 10ᵉ" with m at two
// places and 1 ≤ m < 10 after rounding (never "10 × 10⁻⁸").
QString sci(double x);
// n(c, 4) + " mol/dm³": the label of a concentration chip or option.
QString strengthText(double c);
// x to the nearest `step`, halves away from zero (a slider's value).
double toStep(double x, double step);
// The linear blend of two colours, each ARGB channel, t held to 0 … 1.
Argb blend(Argb from, Argb to, double t);

// ---- Standard solutions ----------------------------------------------------

struct Solute {
    QString id;
    QString name;
    QString formula;
    double molarMass = 0;           // g/mol
    std::optional<Argb> colour{};   // none for a white solid
};

// The six solids of the make mode, in table order.
const std::array<Solute, 6>& solutes();

// A solution made up from a weighed solid.
struct Made {
    Solute solute;
    double mass = 0;    // g
    double volume = 0;  // cm³

    // mol/dm³
    double concentration() const { return mass / solute.molarMass / (volume / 1000); }
};

// The colour of a solution of a solute (its colour, or none) at c mol/dm³.
Argb tint(std::optional<Argb> colour, double c);

// A labelled line of working, label then text.
using Line = std::pair<QString, QString>;

// The make mode's tiles and its five working lines.
QString amountText(const Made& made);             // "0.100 mol"
QString concentrationText(const Made& made);      // "0.400 mol/dm³"
QString massConcentrationText(const Made& made);  // "16.0 g/dm³"
std::vector<Line> makeWorking(const Made& made);

// The dilute mode: C₁ (mol/dm³), V₁ and V₂ (cm³).
struct Dilution {
    double stock = 1.0;
    double pipetted = 25;
    double madeUp = 250;

    double diluted() const { return stock * pipetted / madeUp; }
    double amount() const { return stock * pipetted / 1000; }
    double factor() const { return madeUp / pipetted; }
};
QString newConcentrationText(const Dilution& d);  // "0.100 mol/dm³"
QString amountTakenText(const Dilution& d);       // "0.0250 mol, the same after diluting"
QString factorText(const Dilution& d);            // "10 times"
std::vector<Line> diluteWorking(const Dilution& d);
// The particles drawn in each beaker: C₁ × V₁ to the nearest whole number,
// held to 3 … 50.
int particleCount(const Dilution& d);

// ---- pH and indicators -----------------------------------------------------

struct PhSolution {
    QString id;
    QString name;
    std::optional<double> typicalPh{};
    bool strongAcid = false;
    bool strongAlkali = false;
    int ions = 1;
    QString formula{};

    bool strong() const { return strongAcid || strongAlkali; }
    // The pH at c mol/dm³ (a typical pH whatever c is), to 9 decimals so
    // that words and colours agree with the pH shown.
    double ph(double c) const;
};

// The thirteen solutions of the pH mode, in table order.
const std::array<PhSolution, 13>& phSolutions();
// The concentrations offered for a strong acid or alkali.
const std::array<double, 6>& strengths();
// The alkali's concentrations offered in the curve mode.
const std::array<double, 3>& baseStrengths();

enum class PhIndicator { universal, litmus, methylOrange, phenolphthalein };
inline constexpr std::array<PhIndicator, 4> kIndicators{PhIndicator::universal, PhIndicator::litmus,
                                                        PhIndicator::methylOrange, PhIndicator::phenolphthalein};
QString label(PhIndicator i);
// The value's name: "universal", "litmus", "methylOrange", "phenolphthalein".
QString key(PhIndicator i);
std::optional<PhIndicator> indicatorFromKey(const QString& key);
Argb colour(PhIndicator i, double ph);
QString colourWord(PhIndicator i, double ph);
// The pH range over which the indicator changes colour; none for universal.
std::optional<std::pair<double, double>> changeRange(PhIndicator i);
// The four indicators' labels and colour words at a pH, joined with ", ".
QString indicatorsText(double ph);

QString natureWord(double ph);
// "[H⁺]" tile and reading: sci(10^−p) + " mol/dm³".
QString hIonText(double ph);
std::vector<Line> phWorking(const PhSolution& s, double c, double ph);

// ---- Neutralisation curve --------------------------------------------------

// The pH in a flask of 25.0 cm³ of 0.100 mol/dm³ hydrochloric acid after
// v cm³ of c mol/dm³ sodium hydroxide, to 9 decimals; 7 at the end point.
double curvePh(double c, double v);
// The end point: 2.5 ÷ c cm³.
inline double endPoint(double c) { return 2.5 / c; }
// The curve mode's three working lines.
std::vector<Line> curveWorking(double c, double v);

} // namespace qb::solutions
