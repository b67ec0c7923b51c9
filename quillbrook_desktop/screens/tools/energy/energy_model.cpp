#include "quillbrook_desktop/screens/tools/energy/energy_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::energy {

namespace {

const QChar kMinus(0x2212);

template <typename T>
const T* byId(const std::vector<T>& list, const QString& id) {
    for (const T& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

} // namespace

// ---- Number texts ----

QString num(double x, int places) { return fixedText(x, places); }

QString signed1(double x) {
    const double shown = round1(x);
    return (shown >= 0 ? QStringLiteral("+") : QString(kMinus)) + placesText(std::abs(shown), 1);
}

QString comma(double x) { return groupedText(x, 0); }

QString figures3(double x) {
    if (x == 0 || !std::isfinite(x)) return x == 0 ? QStringLiteral("0") : fixedText(x, 0);
    const int k = int(std::floor(std::log10(std::abs(x))));
    if (k >= 2) return comma(x);
    return fixedText(x, 2 - k);
}

QString signed3(double x) {
    if (x == 0) return QStringLiteral("0");
    return (x > 0 ? QStringLiteral("+") : QString(kMinus)) + figures3(std::abs(x));
}

QString signedTrim(double x) {
    return (x >= 0 ? QStringLiteral("+") : QString(kMinus)) + fixedText(std::abs(x), 4);
}

double round1(double x) { return std::round(x * 10) / 10; }

double toStep(double x, double step) {
    // A fractional step is taken as a whole number of steps per unit, so
    // 0.473 at 0.02 is round(23.65) ÷ 50 = 0.48 with no error from 0.02.
    if (step < 1) {
        const double perUnit = std::round(1 / step);
        return std::round(x * perUnit) / perUnit;
    }
    return std::round(x / step) * step;
}

// ---- Calorimetry ----

QString experimentName(Calorimetry e) {
    switch (e) {
    case Calorimetry::neutralisation: return QStringLiteral("neutralisation");
    case Calorimetry::combustion: return QStringLiteral("combustion");
    case Calorimetry::dissolving: break;
    }
    return QStringLiteral("dissolving");
}

QString experimentLabel(Calorimetry e) {
    switch (e) {
    case Calorimetry::neutralisation: return QStringLiteral("Neutralisation");
    case Calorimetry::combustion: return QStringLiteral("Burning a fuel");
    case Calorimetry::dissolving: break;
    }
    return QStringLiteral("Dissolving a salt");
}

const std::vector<HeatAcid>& acids() {
    static const std::vector<HeatAcid> list{
        {QStringLiteral("hcl"), QStringLiteral("Hydrochloric acid"), QStringLiteral("HCl + NaOH → NaCl + H₂O"), 1, -57.3, false},
        {QStringLiteral("hno3"), QStringLiteral("Nitric acid"), QStringLiteral("HNO₃ + NaOH → NaNO₃ + H₂O"), 1, -57.3, false},
        {QStringLiteral("h2so4"), QStringLiteral("Sulphuric acid"), QStringLiteral("H₂SO₄ + 2NaOH → Na₂SO₄ + 2H₂O"), 2, -57.3,
         false},
        {QStringLiteral("ethanoic"), QStringLiteral("Ethanoic acid (weak)"), QStringLiteral("CH₃COOH + NaOH → CH₃COONa + H₂O"), 1,
         -56.1, true},
    };
    return list;
}

const std::vector<HeatFuel>& fuels() {
    static const std::vector<HeatFuel> list{
        {QStringLiteral("methanol"), QStringLiteral("Methanol"), QStringLiteral("CH₃OH"), QStringLiteral("CH₃OH + 1½O₂ → CO₂ + 2H₂O"),
         32, -726},
        {QStringLiteral("ethanol"), QStringLiteral("Ethanol"), QStringLiteral("C₂H₅OH"), QStringLiteral("C₂H₅OH + 3O₂ → 2CO₂ + 3H₂O"),
         46, -1367},
        {QStringLiteral("propanol"), QStringLiteral("Propan-1-ol"), QStringLiteral("C₃H₇OH"),
         QStringLiteral("C₃H₇OH + 4½O₂ → 3CO₂ + 4H₂O"), 60, -2021},
        {QStringLiteral("butanol"), QStringLiteral("Butan-1-ol"), QStringLiteral("C₄H₉OH"), QStringLiteral("C₄H₉OH + 6O₂ → 4CO₂ + 5H₂O"),
         74, -2676},
    };
    return list;
}

const std::vector<HeatSalt>& salts() {
    static const std::vector<HeatSalt> list{
        {QStringLiteral("nh4no3"), QStringLiteral("Ammonium nitrate"), QStringLiteral("NH₄NO₃"),
         QStringLiteral("NH₄NO₃(s) → NH₄⁺(aq) + NO₃⁻(aq)"), 80, 25.7},
        {QStringLiteral("nh4cl"), QStringLiteral("Ammonium chloride"), QStringLiteral("NH₄Cl"),
         QStringLiteral("NH₄Cl(s) → NH₄⁺(aq) + Cl⁻(aq)"), 53.5, 14.8},
        {QStringLiteral("kno3"), QStringLiteral("Potassium nitrate"), QStringLiteral("KNO₃"),
         QStringLiteral("KNO₃(s) → K⁺(aq) + NO₃⁻(aq)"), 101, 34.9},
        {QStringLiteral("naoh"), QStringLiteral("Sodium hydroxide"), QStringLiteral("NaOH"),
         QStringLiteral("NaOH(s) → Na⁺(aq) + OH⁻(aq)"), 40, -44.5},
        {QStringLiteral("cacl2"), QStringLiteral("Calcium chloride (anhydrous)"), QStringLiteral("CaCl₂"),
         QStringLiteral("CaCl₂(s) → Ca²⁺(aq) + 2Cl⁻(aq)"), 111, -82.8},
    };
    return list;
}

const HeatAcid* acidById(const QString& id) { return byId(acids(), id); }
const HeatFuel* fuelById(const QString& id) { return byId(fuels(), id); }
const HeatSalt* saltById(const QString& id) { return byId(salts(), id); }

double HeatRun::heat() const { return mass * kWaterHeat * std::abs(change); }

double HeatRun::dh() const {
    if (change == 0 || moles == 0) return 0;
    return -mass * kWaterHeat * change / moles / 1000;
}

HeatRun neutralise(const HeatAcid& acid, double concentration, double volume) {
    HeatRun run;
    // A dibasic acid is taken at half the concentration, so the water formed
    // is always the alkali's moles.
    run.moles = concentration * volume / 1000;
    run.mass = 2 * volume;
    run.change = round1(-acid.dh * run.moles * 1000 / (kWaterHeat * run.mass));
    run.dataBook = acid.dh;
    run.amountText = QStringLiteral("NaOH: ") + num(concentration) + QStringLiteral(" × ") + num(volume) +
                     QStringLiteral(" ÷ 1000 = ") + num(run.moles, 4) + QStringLiteral(" mol, so ") + num(run.moles, 4) +
                     QStringLiteral(" mol of water forms");
    run.perText = QStringLiteral("per mole of water formed");
    return run;
}

HeatRun burnFuel(const HeatFuel& fuel, double massBurnt, double water, bool losses) {
    HeatRun run;
    run.moles = massBurnt / fuel.molarMass;
    const double given = -fuel.dh * run.moles * 1000;
    const double reaching = losses ? given * kReachesWater : given;
    run.mass = water;
    run.change = round1(reaching / (kWaterHeat * water));
    run.dataBook = fuel.dh;
    run.amountText = num(massBurnt) + QStringLiteral(" g ÷ ") + num(fuel.molarMass) + QStringLiteral(" g/mol = ") +
                     num(run.moles, 4) + QStringLiteral(" mol of ") + fuel.name.toLower() + QStringLiteral(" burnt");
    run.perText = QStringLiteral("per mole of fuel burnt");
    return run;
}

HeatRun dissolveSalt(const HeatSalt& salt, double massDissolved, double water) {
    HeatRun run;
    run.moles = massDissolved / salt.molarMass;
    run.mass = water;  // the salt's own mass is not warmed in the model
    run.change = round1(-run.moles * salt.dh * 1000 / (kWaterHeat * water));
    run.dataBook = salt.dh;
    run.amountText = num(massDissolved) + QStringLiteral(" g ÷ ") + num(salt.molarMass) + QStringLiteral(" g/mol = ") +
                     num(run.moles, 4) + QStringLiteral(" mol dissolved");
    run.perText = QStringLiteral("per mole dissolved");
    return run;
}

// ---- Bond energies ----

const QList<QPair<QString, double>>& bondEnergies() {
    static const QList<QPair<QString, double>> table{
        {QStringLiteral("H–H"), 436},  {QStringLiteral("Cl–Cl"), 242}, {QStringLiteral("Br–Br"), 193},
        {QStringLiteral("H–Cl"), 431}, {QStringLiteral("H–Br"), 366},  {QStringLiteral("C–H"), 413},
        {QStringLiteral("C–C"), 348},  {QStringLiteral("C=C"), 612},   {QStringLiteral("C–Cl"), 338},
        {QStringLiteral("O=O"), 498},  {QStringLiteral("C=O"), 805},   {QStringLiteral("O–H"), 464},
        {QStringLiteral("N≡N"), 945},  {QStringLiteral("N–H"), 391},
    };
    return table;
}

double bondEnergy(const QString& bond) {
    for (const auto& [name, energy] : bondEnergies())
        if (name == bond) return energy;
    return 0;
}

double BondReaction::sum(const Bonds& bonds) {
    double total = 0;
    for (const auto& [bond, count] : bonds) total += count * bondEnergy(bond);
    return total;
}

QString BondReaction::terms(const Bonds& bonds) {
    QStringList parts;
    for (const auto& [bond, count] : bonds)
        parts << QString::number(count) + QStringLiteral(" × ") + bond + QStringLiteral(" (") + num(bondEnergy(bond)) + u')';
    return parts.join(QStringLiteral(" + "));
}

QStringList BondReaction::distinctBonds() const {
    QStringList out;
    for (const auto& entry : broken)
        if (!out.contains(entry.first)) out << entry.first;
    for (const auto& entry : made)
        if (!out.contains(entry.first)) out << entry.first;
    return out;
}

QString BondReaction::bondList(const QString& separator) const {
    QStringList parts;
    for (const QString& bond : distinctBonds()) parts << bond + u' ' + num(bondEnergy(bond));
    return parts.join(separator);
}

const std::vector<BondReaction>& bondReactions() {
    static const std::vector<BondReaction> list = [] {
        const Bonds haberBroken{{QStringLiteral("N≡N"), 1}, {QStringLiteral("H–H"), 3}};
        const Bonds haberMade{{QStringLiteral("N–H"), 6}};
        return std::vector<BondReaction>{
            {QStringLiteral("hcl"), QStringLiteral("Hydrogen and chlorine"), QStringLiteral("H₂ + Cl₂ → 2HCl"),
             {{QStringLiteral("H–H"), 1}, {QStringLiteral("Cl–Cl"), 1}}, {{QStringLiteral("H–Cl"), 2}},
             QStringLiteral("H–H + Cl–Cl"), QStringLiteral("H + H + Cl + Cl"), QStringLiteral("H–Cl + H–Cl"), {}},
            {QStringLiteral("hbr"), QStringLiteral("Hydrogen and bromine"), QStringLiteral("H₂ + Br₂ → 2HBr"),
             {{QStringLiteral("H–H"), 1}, {QStringLiteral("Br–Br"), 1}}, {{QStringLiteral("H–Br"), 2}},
             QStringLiteral("H–H + Br–Br"), QStringLiteral("H + H + Br + Br"), QStringLiteral("H–Br + H–Br"), {}},
            {QStringLiteral("water"), QStringLiteral("Hydrogen burning"), QStringLiteral("2H₂ + O₂ → 2H₂O"),
             {{QStringLiteral("H–H"), 2}, {QStringLiteral("O=O"), 1}}, {{QStringLiteral("O–H"), 4}},
             QStringLiteral("H–H + H–H + O=O"), QStringLiteral("4H + 2O"), QStringLiteral("H–O–H + H–O–H"),
             QStringLiteral("This ΔH is for two moles of water (as steam): −243 kJ for each mole.")},
            {QStringLiteral("methane"), QStringLiteral("Methane burning"), QStringLiteral("CH₄ + 2O₂ → CO₂ + 2H₂O"),
             {{QStringLiteral("C–H"), 4}, {QStringLiteral("O=O"), 2}}, {{QStringLiteral("C=O"), 2}, {QStringLiteral("O–H"), 4}},
             QStringLiteral("CH₄ + O=O + O=O"), QStringLiteral("C + 4H + 4O"), QStringLiteral("O=C=O + 2 H–O–H"),
             QStringLiteral("The data book gives −890 kJ/mol: bond energies are averages over many compounds, and here the water "
                            "is a gas, not a liquid.")},
            {QStringLiteral("haber"), QStringLiteral("Making ammonia"), QStringLiteral("N₂ + 3H₂ → 2NH₃"), haberBroken, haberMade,
             QStringLiteral("N≡N + 3 H–H"), QStringLiteral("2N + 6H"), QStringLiteral("2NH₃ (three N–H in each)"), {}},
            {QStringLiteral("ethene"), QStringLiteral("Hydrogen adding to ethene"), QStringLiteral("C₂H₄ + H₂ → C₂H₆"),
             {{QStringLiteral("C=C"), 1}, {QStringLiteral("C–H"), 4}, {QStringLiteral("H–H"), 1}},
             {{QStringLiteral("C–C"), 1}, {QStringLiteral("C–H"), 6}}, QStringLiteral("C₂H₄ (C=C, four C–H) + H–H"),
             QStringLiteral("2C + 6H"), QStringLiteral("C₂H₆ (C–C, six C–H)"),
             QStringLiteral("Four C–H bonds are broken and made again. Counting only the bonds that change, C=C and H–H against "
                            "C–C and two C–H, gives the same answer.")},
            {QStringLiteral("chloro"), QStringLiteral("Methane and chlorine"), QStringLiteral("CH₄ + Cl₂ → CH₃Cl + HCl"),
             {{QStringLiteral("C–H"), 4}, {QStringLiteral("Cl–Cl"), 1}},
             {{QStringLiteral("C–H"), 3}, {QStringLiteral("C–Cl"), 1}, {QStringLiteral("H–Cl"), 1}}, QStringLiteral("CH₄ + Cl–Cl"),
             QStringLiteral("C + 4H + 2Cl"), QStringLiteral("CH₃Cl + H–Cl"), {}},
            {QStringLiteral("split"), QStringLiteral("Ammonia breaking up"), QStringLiteral("2NH₃ → N₂ + 3H₂"), haberMade,
             haberBroken, QStringLiteral("2NH₃ (three N–H in each)"), QStringLiteral("2N + 6H"), QStringLiteral("N≡N + 3 H–H"),
             QStringLiteral("The reverse of making ammonia: the same size of ΔH, its sign turned over.")},
        };
    }();
    return list;
}

const BondReaction* reactionById(const QString& id) { return byId(bondReactions(), id); }

QString stageName(Stage s) {
    switch (s) {
    case Stage::breaking: return QStringLiteral("breaking");
    case Stage::making: return QStringLiteral("making");
    case Stage::whole: break;
    }
    return QStringLiteral("whole");
}

QString stageLabel(Stage s) {
    switch (s) {
    case Stage::breaking: return QStringLiteral("Break the bonds");
    case Stage::making: return QStringLiteral("Make the bonds");
    case Stage::whole: break;
    }
    return QStringLiteral("The whole change");
}

// ---- Hess cycles ----

double HessCycle::sum(const QList<HessTerm>& leg) {
    double total = 0;
    for (const HessTerm& t : leg) total += t.moles * t.perMole;
    return total;
}

QString HessCycle::terms(const QList<HessTerm>& leg) {
    QStringList parts;
    for (const HessTerm& t : leg) parts << num(t.moles) + QStringLiteral(" × (") + signed3(t.perMole) + u')';
    return parts.join(QStringLiteral(" + "));
}

QString HessCycle::leftLabel() const {
    return formation ? QStringLiteral("Reactants formed") : QStringLiteral("Reactants burnt");
}

QString HessCycle::rightLabel() const {
    if (formation) return QStringLiteral("Products formed");
    return rightLeg.size() == 1 ? QStringLiteral("Product burnt") : QStringLiteral("Products burnt");
}

QString HessCycle::subtraction() const {
    const double first = formation ? rightSum() : leftSum();
    const double second = formation ? leftSum() : rightSum();
    return signed3(first) + QStringLiteral(" − (") + signed3(second) + QStringLiteral(") = ") + signed3(dh()) +
           QStringLiteral(" kJ/mol");
}

QString HessCycle::ruleLabel() const {
    return formation ? QStringLiteral("ΔH = ΣΔH_{f}(products) − ΣΔH_{f}(reactants)")
                     : QStringLiteral("ΔH = ΣΔH_{c}(reactants) − ΣΔH_{c}(products)");
}

const std::vector<HessCycle>& hessCycles() {
    static const std::vector<HessCycle> list{
        {QStringLiteral("co"), QStringLiteral("Carbon monoxide from carbon"), QStringLiteral("C(s) + ½O₂(g) → CO(g)"),
         QStringLiteral("C(s) + ½O₂(g)"), QStringLiteral("CO(g)"), QStringLiteral("CO₂(g)"),
         {{QStringLiteral("C(s)"), 1, -394}}, {{QStringLiteral("CO(g)"), 1, -283}}, -111, false,
         QStringLiteral("Carbon cannot be burnt to carbon monoxide alone: some always goes on to carbon dioxide. So this ΔH "
                        "cannot be measured; the cycle finds it.")},
        {QStringLiteral("methane"), QStringLiteral("Methane from its elements"), QStringLiteral("C(s) + 2H₂(g) → CH₄(g)"),
         QStringLiteral("C(s) + 2H₂(g)"), QStringLiteral("CH₄(g)"), QStringLiteral("CO₂(g) + 2H₂O(l)"),
         {{QStringLiteral("C(s)"), 1, -394}, {QStringLiteral("H₂(g)"), 2, -286}}, {{QStringLiteral("CH₄(g)"), 1, -890}}, -75,
         false,
         QStringLiteral("Carbon and hydrogen do not simply join to make methane, but both, and methane, burn cleanly: their "
                        "enthalpies of combustion are measured.")},
        {QStringLiteral("ethanol"), QStringLiteral("Ethanol from its elements"),
         QStringLiteral("2C(s) + 3H₂(g) + ½O₂(g) → C₂H₅OH(l)"), QStringLiteral("2C(s) + 3H₂(g) + ½O₂(g)"),
         QStringLiteral("C₂H₅OH(l)"), QStringLiteral("2CO₂(g) + 3H₂O(l)"),
         {{QStringLiteral("C(s)"), 2, -394}, {QStringLiteral("H₂(g)"), 3, -286}}, {{QStringLiteral("C₂H₅OH(l)"), 1, -1367}},
         -277, false,
         QStringLiteral("Oxygen does not burn, so it has no enthalpy of combustion: only the carbon and the hydrogen count on "
                        "the left.")},
        {QStringLiteral("ethene"), QStringLiteral("Ethene from its elements"), QStringLiteral("2C(s) + 2H₂(g) → C₂H₄(g)"),
         QStringLiteral("2C(s) + 2H₂(g)"), QStringLiteral("C₂H₄(g)"), QStringLiteral("2CO₂(g) + 2H₂O(l)"),
         {{QStringLiteral("C(s)"), 2, -394}, {QStringLiteral("H₂(g)"), 2, -286}}, {{QStringLiteral("C₂H₄(g)"), 1, -1411}}, 52,
         false,
         QStringLiteral("A positive enthalpy of formation: ethene holds more energy than the carbon and hydrogen it is made "
                        "from.")},
        {QStringLiteral("limestone"), QStringLiteral("Heating limestone"), QStringLiteral("CaCO₃(s) → CaO(s) + CO₂(g)"),
         QStringLiteral("CaCO₃(s)"), QStringLiteral("CaO(s) + CO₂(g)"), QStringLiteral("Ca(s) + C(s) + 1½O₂(g)"),
         {{QStringLiteral("CaCO₃(s)"), 1, -1207}}, {{QStringLiteral("CaO(s)"), 1, -635}, {QStringLiteral("CO₂(g)"), 1, -394}},
         178, true, QStringLiteral("Endothermic: the lime kiln must be kept hot to drive the carbon dioxide off.")},
        {QStringLiteral("burning"), QStringLiteral("Burning methane, from formation data"),
         QStringLiteral("CH₄(g) + 2O₂(g) → CO₂(g) + 2H₂O(l)"), QStringLiteral("CH₄(g) + 2O₂(g)"),
         QStringLiteral("CO₂(g) + 2H₂O(l)"), QStringLiteral("C(s) + 2H₂(g) + 2O₂(g)"),
         {{QStringLiteral("CH₄(g)"), 1, -75}, {QStringLiteral("O₂(g)"), 2, 0}},
         {{QStringLiteral("CO₂(g)"), 1, -394}, {QStringLiteral("H₂O(l)"), 2, -286}}, -890, true,
         QStringLiteral("Oxygen is an element in its normal state, so its enthalpy of formation is zero.")},
    };
    return list;
}

const HessCycle* cycleById(const QString& id) { return byId(hessCycles(), id); }

} // namespace qb::energy
