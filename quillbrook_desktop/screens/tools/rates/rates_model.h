#pragma once

#include <cstdint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qb::rates {

// The size of the marble pieces: how much surface the acid reaches, and how
// the flask draws them.
enum class ChipSize { lumps, chips, powder };

inline constexpr std::array<ChipSize, 3> kChipSizes{ChipSize::lumps, ChipSize::chips, ChipSize::powder};

struct ChipLook {
    const char* key;    // the lab's option and the word in a run's label
    const char* label;  // the switch's label
    double surface;     // multiplies the rate constant
    int pieces;         // drawn in the flask
    double radius;      // px, of a piece of 0.25 g before it reacts
};
const ChipLook& chipLook(ChipSize size);
QString chipKey(ChipSize size);
QString chipLabel(ChipSize size);
std::optional<ChipSize> chipFromKey(const QString& key);

// One set of conditions of marble (calcium carbonate) in excess dilute
// hydrochloric acid: the gas comes off as Vend × (1 − e^(−kt)), every 10 °C
// doubling k.
struct RateRun {
    double conc = 1;     // mol/dm³
    double temp = 20;    // °C
    double mass = 0.25;  // g
    ChipSize size = ChipSize::chips;

    // The rate constant, per second.
    double k() const;
    // The gas in the end, cm³: mass ÷ 100 g/mol × 24,000 cm³.
    double vend() const;
    // Gas collected by time t (s), cm³.
    double volume(double t) const;
    // Rate of gas production at time t, cm³/s.
    double rate(double t) const;
    // When 95 % of the gas has come off, s.
    double finished() const;
    // "1 mol/dm³, 20 °C, chips, 0.25 g".
    QString label() const;

    bool operator==(const RateRun&) const = default;
};

// The sliders' steps: concentration to 0.25, temperature to 5, mass to 0.05.
double snapConc(double value);
double snapTemp(double value);
double snapMass(double value);

// The flask's picture: a piece's radius at time t (it shrinks as the marble
// is used up; drawn only above 0.6 px), and how many bubbles rise.
double pieceRadius(const RateRun& run, double t);
int bubbleCount(const RateRun& run, double t);
// The graph's volume scale: 1.1 × the largest of the run's, the kept runs'
// and 40 cm³ of gas in the end.
double volumeMax(const RateRun& run, const std::vector<RateRun>& kept);

// The energy profile's settings: ΔH and Ea in kJ/mol, to tens, the hump
// always at least 20 above both levels.
struct EnergyProfile {
    double dh = -90;
    double ea = 120;
    bool catalyst = false;

    // ΔH to the nearest 10; Ea lifted to ΔH + 20 when below it.
    void setDh(double value);
    // Ea to the nearest 10, never below ΔH + 20.
    void setEa(double value);

    // The drawing's energy range.
    double lo() const;
    double hi() const;
    // The peak of the dashed, catalysed hump: max(0.55 Ea, max(ΔH, 0) + 8).
    double catalysedPeak() const;
    // The activation energy the tile and the "hump" reading give: 0.55 Ea
    // with the catalyst, else Ea.
    double shownEa() const;
    double reverseEa() const { return ea - dh; }
    // "Exothermic", "Endothermic" or "Thermoneutral".
    QString heatLabel() const;
    // The drawing's heading.
    QString heading() const;
};

// One reversible reaction of the equilibrium page.
struct Species {
    QString formula;
    std::uint32_t colour;  // ARGB
};

struct Equilibrium {
    QString key;       // the lab's option
    QString name;      // the chip's label
    QString equation;  // with Unicode subscripts and state symbols
    double dH;         // kJ/mol, forward
    int gasLeft;
    int gasRight;
    std::vector<Species> species;  // reactants first
    std::vector<int> startCounts;  // particles of each at the start
    std::vector<int> coefficients; // negative for reactants
    QString reactant;  // what "Add …" adds
    QString product;   // what "Remove …" takes away
    QString note;
};

// The four reactions, in the chips' order.
const std::vector<Equilibrium>& equilibria();

enum class Disturbance { hotter, cooler, morePressure, lessPressure, addReactant, removeProduct, catalyst };
inline constexpr std::array<Disturbance, 7> kDisturbances{
    Disturbance::hotter,      Disturbance::cooler,        Disturbance::morePressure, Disturbance::lessPressure,
    Disturbance::addReactant, Disturbance::removeProduct, Disturbance::catalyst};

// Which way an equilibrium moves. The order is the practice options' order.
enum class Shift { right, left, none };

// The button's words for this reaction ("Add nitrogen").
QString disturbanceLabel(Disturbance d, const Equilibrium& e);
// The change's own name ("morePressure"), as the "last change" reading
// gives it.
QString disturbanceName(Disturbance d);
QString shiftName(Shift s);
// "moves right, more product", "moves left, less product" or "no change in
// position".
QString shiftWords(Shift s);

struct Response {
    Shift shift;
    QString explanation;
};

// Le Chatelier's principle on one reaction, apart from the record.
struct EquilibriumRules {
    static Response respond(const Equilibrium& e, Disturbance d);
};

// The changes made to the chosen reaction and where its equilibrium lies:
// 0 the amounts at the start, 1 the limiting reactant used up.
struct EquilibriumHistory {
    static constexpr double kStep = 0.12;
    static constexpr std::size_t kKept = 4;

    struct Change {
        Disturbance disturbance;
        Shift shift;
        QString explanation;
    };

    double position = 0.5;
    std::vector<Change> changes;  // newest first, at most four

    // Moves the position a step (within 0.1 … 0.9) and records the change.
    void disturb(const Equilibrium& e, Disturbance d);
    void reset();
};

// The particles of each species in the picture at this position: halves
// away from zero.
std::vector<int> particleCounts(const Equilibrium& e, double position);
// The "position" reading: "where it started (about half products)", or
// "moved left/right: about p% products".
QString positionText(double position);

} // namespace qb::rates
