#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace qb::energy {

// ---- Number texts of the energy tool ----

// x at that many decimals, trailing zeros and a bare point dropped (2.50 →
// "2.5", 3.00 → "3"). Callers pass sizes.
QString num(double x, int places = 2);
// "+" when x is zero or more, else "−", then |x| with one decimal, its zero
// kept (+6.8, −6.1, +0.0).
QString signed1(double x);
// A whole number with "," between thousands; "−" before a negative; a value
// rounding to zero is "0".
QString comma(double x);
// A size to three significant figures, trailing zeros dropped; from 100 up a
// whole number with commas (57.12 → 57.1, 0.05 → 0.05, 2648 → 2,648).
QString figures3(double x);
// The sign, then figures3 of the size; "0" for zero (−184, +93, −57.1).
QString signed3(double x);
// The sign ("+" also for zero), then the size at up to four decimals
// (+0.1087).
QString signedTrim(double x);
// x rounded to one decimal, halves away from zero.
double round1(double x);
// x rounded to the nearest multiple of `step`, halves away from zero.
double toStep(double x, double step);

// ---- Calorimetry ----

inline constexpr double kWaterHeat = 4.2;       // J/g/°C, water and every solution
inline constexpr double kStartTemperature = 25; // °C
inline constexpr double kReachesWater = 0.6;    // a fuel's share of heat with losses

enum class Calorimetry { neutralisation, combustion, dissolving };
inline constexpr Calorimetry kExperiments[] = {Calorimetry::neutralisation, Calorimetry::combustion,
                                               Calorimetry::dissolving};
QString experimentName(Calorimetry e);
QString experimentLabel(Calorimetry e);

struct HeatAcid {
    QString id, name, equation;
    int basicity;
    double dh;  // kJ per mole of water formed
    bool weak;
};
struct HeatFuel {
    QString id, name, formula, equation;
    double molarMass;
    double dh;  // kJ/mol burnt
};
struct HeatSalt {
    QString id, name, formula, equation;
    double molarMass;
    double dh;  // kJ/mol dissolved; positive for an endothermic salt
};

const std::vector<HeatAcid>& acids();
const std::vector<HeatFuel>& fuels();
const std::vector<HeatSalt>& salts();
// The entry with this id, or nullptr.
const HeatAcid* acidById(const QString& id);
const HeatFuel* fuelById(const QString& id);
const HeatSalt* saltById(const QString& id);

// One experiment's result, worked from the rounded thermometer reading.
struct HeatRun {
    double mass = 0;    // g of liquid warmed or cooled
    double change = 0;  // ΔT to one decimal; negative for a fall
    double moles = 0;   // water formed, fuel burnt or salt dissolved
    double dataBook = 0;
    QString amountText;
    QString perText;

    // q = m × 4.2 × |ΔT|, in J.
    double heat() const;
    // −q ÷ n in kJ/mol, signed by the change; 0 for no change.
    double dh() const;
    double finalTemperature() const { return kStartTemperature + change; }
};

HeatRun neutralise(const HeatAcid& acid, double concentration, double volume);
HeatRun burnFuel(const HeatFuel& fuel, double massBurnt, double water, bool losses = true);
HeatRun dissolveSalt(const HeatSalt& salt, double massDissolved, double water);

// ---- Bond energies ----

using Bonds = QList<QPair<QString, int>>;  // bond text → count, in display order

// The fourteen average bond energies, kJ/mol, in table order.
const QList<QPair<QString, double>>& bondEnergies();
// A bond's energy; 0 for a bond not in the table.
double bondEnergy(const QString& bond);

struct BondReaction {
    QString id, name, equation;
    Bonds broken, made;
    QString reactants, atoms, products, note;

    static double sum(const Bonds& bonds);
    // "1 × H–H (436) + 1 × Cl–Cl (242)"
    static QString terms(const Bonds& bonds);
    double brokenEnergy() const { return sum(broken); }
    double madeEnergy() const { return sum(made); }
    double dh() const { return brokenEnergy() - madeEnergy(); }
    // Every distinct bond: the broken ones in order, then the new made ones.
    QStringList distinctBonds() const;
    // Each distinct bond as "H–H 436", joined by `separator`.
    QString bondList(const QString& separator) const;
};

const std::vector<BondReaction>& bondReactions();
const BondReaction* reactionById(const QString& id);

enum class Stage { breaking, making, whole };
inline constexpr Stage kStages[] = {Stage::breaking, Stage::making, Stage::whole};
QString stageName(Stage s);
QString stageLabel(Stage s);

// ---- Hess cycles ----

struct HessTerm {
    QString species;
    double moles;
    double perMole;  // kJ/mol
};

struct HessCycle {
    QString id, name, equation, start, finish, base;
    QList<HessTerm> leftLeg, rightLeg;
    double dataBook;
    bool formation;
    QString note;

    static double sum(const QList<HessTerm>& leg);
    // "1 × (−394) + 2 × (−286)"; a zero enthalpy is "2 × (0)".
    static QString terms(const QList<HessTerm>& leg);
    double leftSum() const { return sum(leftLeg); }
    double rightSum() const { return sum(rightLeg); }
    double dh() const { return formation ? rightSum() - leftSum() : leftSum() - rightSum(); }
    // The tiles' and readings' leg labels.
    QString leftLabel() const;
    QString rightLabel() const;
    // "ΔH = " first " − (" second ") = " ΔH " kJ/mol", with the sums in the
    // order the rule subtracts them.
    QString subtraction() const;
    // The rule's label, with ΔH_{f} or ΔH_{c} groups.
    QString ruleLabel() const;
};

const std::vector<HessCycle>& hessCycles();
const HessCycle* cycleById(const QString& id);

} // namespace qb::energy
