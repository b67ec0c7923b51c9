#include "quillbrook_desktop/screens/tools/energy/energy_question.h"

#include "quillbrook_desktop/screens/tools/energy/energy_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::energy {

namespace {

const QString kMinusText = QString(QChar(0x2212));

// A temperature change with exactly one decimal, its zero kept.
QString oneDecimal(double x) { return placesText(x, 1); }

EnergyQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit, bool needsSign) {
    auto q = numericQuestion<EnergyQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
    q.needsSign = needsSign;
    return q;
}

EnergyQuestion heatTakenIn(SeededRandom& rng) {
    const double m = pick(rng, {50.0, 100.0, 150.0, 200.0, 250.0});
    const double dt = pick(rng, {3.5, 4.0, 5.5, 6.4, 8.0, 12.5});
    const double q = m * kWaterHeat * dt;
    return numeric(0,
                   QStringLiteral("In a calorimetry experiment, ") + num(m) + QStringLiteral(" g of water warms by ") + num(dt) +
                       QStringLiteral(" °C. How much heat did the water take in, in kJ? (The specific heat capacity of water is "
                                      "4.2 J/g/°C.)"),
                   {QStringLiteral("q = mcΔT"),
                    QStringLiteral("= ") + num(m) + QStringLiteral(" g × 4.2 J/g/°C × ") + num(dt) + QStringLiteral(" °C = ") +
                        comma(q) + QStringLiteral(" J"),
                    QStringLiteral("= ") + num(q / 1000, 4) + QStringLiteral(" kJ")},
                   q / 1000, QStringLiteral("kJ"), false);
}

EnergyQuestion neutralisation(SeededRandom& rng) {
    std::vector<const HeatAcid*> strong;
    for (const HeatAcid& a : acids())
        if (a.basicity == 1 && !a.weak) strong.push_back(&a);
    const HeatAcid& acid = *pick(rng, strong);
    const double v = pick(rng, {25.0, 50.0, 100.0});
    const double c = pick(rng, {0.5, 1.0, 2.0});
    const HeatRun run = neutralise(acid, c, v);
    const double q = run.mass * kWaterHeat * run.change;
    const double answer = -q / run.moles / 1000;
    return numeric(
        1,
        num(v) + QStringLiteral(" cm³ of ") + num(c) + QStringLiteral(" mol/dm³ ") + acid.name.toLower() +
            QStringLiteral(" was mixed with ") + num(v) + QStringLiteral(" cm³ of ") + num(c) +
            QStringLiteral(" mol/dm³ sodium hydroxide in a polystyrene cup. The temperature rose by ") + oneDecimal(run.change) +
            QStringLiteral(" °C. Find the enthalpy of neutralisation, in kJ/mol, with its sign. (Take the mixture as water: "
                           "1 g/cm³ and 4.2 J/g/°C.)"),
        {QStringLiteral("Mass of the mixture = ") + num(v) + QStringLiteral(" + ") + num(v) + QStringLiteral(" = ") + num(2 * v) +
             QStringLiteral(" g"),
         QStringLiteral("q = mcΔT = ") + num(2 * v) + QStringLiteral(" × 4.2 × ") + oneDecimal(run.change) + QStringLiteral(" = ") +
             comma(q) + QStringLiteral(" J"),
         QStringLiteral("Moles of water formed = ") + num(c) + QStringLiteral(" × ") + num(v) + QStringLiteral(" ÷ 1000 = ") +
             num(run.moles, 4) + QStringLiteral(" mol"),
         QStringLiteral("ΔH = −q ÷ n = −") + num(q / 1000, 4) + QStringLiteral(" kJ ÷ ") + num(run.moles, 4) +
             QStringLiteral(" mol = ") + signed3(answer) + QStringLiteral(" kJ/mol"),
         QStringLiteral("Negative: the mixture warmed, so heat was given out.")},
        answer, QStringLiteral("kJ/mol"), true);
}

EnergyQuestion combustion(SeededRandom& rng) {
    const HeatFuel& fuel = pick(rng, fuels());
    // Moles in thousandths, so the mass to 0.001 g is an exact rounding.
    const double thousandths = pick(rng, {5.0, 10.0, 15.0});
    const double mass = std::round(thousandths * fuel.molarMass) / 1000;
    const double w = pick(rng, {150.0, 200.0, 250.0});
    const HeatRun run = burnFuel(fuel, mass, w);
    const double q = w * kWaterHeat * run.change;
    const double answer = -q / run.moles / 1000;
    const QString name = fuel.name.toLower();
    return numeric(
        2,
        QStringLiteral("Burning ") + num(mass, 3) + QStringLiteral(" g of ") + name + QStringLiteral(" (") + fuel.formula +
            QStringLiteral(", M = ") + num(fuel.molarMass) + QStringLiteral(" g/mol) in a spirit burner warmed ") + num(w) +
            QStringLiteral(" g of water in a copper can by ") + oneDecimal(run.change) +
            QStringLiteral(" °C. From these results, find the enthalpy of combustion of ") + name +
            QStringLiteral(", in kJ/mol, with its sign. (c = 4.2 J/g/°C.)"),
        {QStringLiteral("q = mcΔT = ") + num(w) + QStringLiteral(" × 4.2 × ") + oneDecimal(run.change) + QStringLiteral(" = ") + comma(q) +
             QStringLiteral(" J"),
         QStringLiteral("n = mass ÷ M = ") + num(mass, 3) + QStringLiteral(" ÷ ") + num(fuel.molarMass) + QStringLiteral(" = ") +
             num(run.moles, 4) + QStringLiteral(" mol"),
         QStringLiteral("ΔH = −q ÷ n = −") + num(q / 1000, 4) + QStringLiteral(" kJ ÷ ") + num(run.moles, 4) +
             QStringLiteral(" mol = ") + signed3(answer) + QStringLiteral(" kJ/mol"),
         QStringLiteral("The data book gives ") + signed3(fuel.dh) +
             QStringLiteral(" kJ/mol: heat is lost to the air and the can, so the experiment gives less.")},
        answer, QStringLiteral("kJ/mol"), true);
}

EnergyQuestion solution(SeededRandom& rng) {
    const HeatSalt& salt = pick(rng, salts());
    // Moles in hundredths, so the mass to 0.01 g rounds its halves away from
    // zero exactly (0.05 × 53.5 = 2.675 gives 2.68).
    const double hundredths = pick(rng, {5.0, 10.0});
    const double mass = std::round(hundredths * salt.molarMass) / 100;
    const double w = pick(rng, {50.0, 100.0});
    const HeatRun run = dissolveSalt(salt, mass, w);
    const double size = std::abs(run.change);
    const double q = w * kWaterHeat * size;
    const double answer = -(w * kWaterHeat * run.change) / run.moles / 1000;
    const bool cooled = run.change < 0;
    const QString s = cooled ? QStringLiteral("+") : kMinusText;
    return numeric(
        3,
        num(mass) + QStringLiteral(" g of ") + salt.name.toLower() + QStringLiteral(" (") + salt.formula + QStringLiteral(", M = ") +
            num(salt.molarMass) + QStringLiteral(" g/mol) was dissolved in ") + num(w) + QStringLiteral(" g of water. The temperature ") +
            (cooled ? QStringLiteral("fell") : QStringLiteral("rose")) + QStringLiteral(" by ") + oneDecimal(size) +
            QStringLiteral(" °C. Find the enthalpy of solution, in kJ/mol, with its sign. (Take the heat capacity as that of "
                           "the water alone: 4.2 J/g/°C.)"),
        {QStringLiteral("q = mcΔT = ") + num(w) + QStringLiteral(" × 4.2 × ") + oneDecimal(size) + QStringLiteral(" = ") + comma(q) +
             QStringLiteral(" J"),
         QStringLiteral("n = mass ÷ M = ") + num(mass) + QStringLiteral(" ÷ ") + num(salt.molarMass) + QStringLiteral(" = ") +
             num(run.moles, 4) + QStringLiteral(" mol"),
         cooled ? QStringLiteral("The water cooled: the salt took heat in, so ΔH is positive.")
                : QStringLiteral("The water warmed: heat was given out, so ΔH is negative."),
         QStringLiteral("ΔH = ") + s + QStringLiteral("q ÷ n = ") + s + num(q / 1000, 4) + QStringLiteral(" kJ ÷ ") +
             num(run.moles, 4) + QStringLiteral(" mol = ") + signed3(answer) + QStringLiteral(" kJ/mol")},
        answer, QStringLiteral("kJ/mol"), true);
}

EnergyQuestion fromBonds(SeededRandom& rng) {
    const BondReaction& r = pick(rng, bondReactions());
    QStringList working{
        QStringLiteral("Bonds broken: ") + BondReaction::terms(r.broken) + QStringLiteral(" = ") + comma(r.brokenEnergy()) +
            QStringLiteral(" kJ, taken in"),
        QStringLiteral("Bonds made: ") + BondReaction::terms(r.made) + QStringLiteral(" = ") + comma(r.madeEnergy()) +
            QStringLiteral(" kJ, given out"),
        QStringLiteral("ΔH = broken − made = ") + comma(r.brokenEnergy()) + QStringLiteral(" − ") + comma(r.madeEnergy()) +
            QStringLiteral(" = ") + signed3(r.dh()) + QStringLiteral(" kJ")};
    if (!r.note.isEmpty()) working << r.note;
    return numeric(4,
                   QStringLiteral("Use these bond energies, in kJ/mol: ") + r.bondList(QStringLiteral(", ")) +
                       QStringLiteral(". Find ΔH for ") + r.equation + QStringLiteral(", with its sign."),
                   working, r.dh(), QStringLiteral("kJ"), true);
}

EnergyQuestion fromCycle(SeededRandom& rng) {
    const HessCycle& c = pick(rng, hessCycles());
    QStringList species;
    QStringList data;
    for (const auto* leg : {&c.leftLeg, &c.rightLeg})
        for (const HessTerm& t : *leg) {
            if (species.contains(t.species)) continue;
            species << t.species;
            data << t.species + u' ' + signed3(t.perMole);
        }
    return numeric(
        5,
        QStringLiteral("Enthalpies of ") + (c.formation ? QStringLiteral("formation") : QStringLiteral("combustion")) +
            QStringLiteral(", in kJ/mol: ") + data.join(QStringLiteral(", ")) + QStringLiteral(". Find ΔH for ") + c.equation +
            QStringLiteral(", with its sign."),
        {c.ruleLabel(),
         c.leftLabel() + QStringLiteral(": ") + HessCycle::terms(c.leftLeg) + QStringLiteral(" = ") + signed3(c.leftSum()) +
             QStringLiteral(" kJ"),
         c.rightLabel() + QStringLiteral(": ") + HessCycle::terms(c.rightLeg) + QStringLiteral(" = ") + signed3(c.rightSum()) +
             QStringLiteral(" kJ"),
         QStringLiteral("ΔH = ") + c.subtraction()},
        c.dh(), QStringLiteral("kJ/mol"), true);
}

EnergyQuestion conceptQuestion(SeededRandom& rng) {
    const ConceptItem& item = pick(rng, conceptItems());
    EnergyQuestion q;
    q.kind = 6;
    q.text = item.prompt;
    q.working = {item.explanation};
    q.correct = item.correct;
    q.choices = shuffledChoices(rng, QStringList{item.correct} + item.wrong);
    return q;
}

EnergyQuestion gibbs(SeededRandom& rng) {
    const GibbsCase& g = pick(rng, gibbsCases());
    const double dg = g.dg();
    const QString ds = signedTrim(g.ds / 1000);
    return numeric(
        7,
        QStringLiteral("For ") + g.equation + QStringLiteral(", ΔH = ") + signed3(g.dh) + QStringLiteral(" kJ/mol and ΔS = ") +
            signed3(g.ds) + QStringLiteral(" J/K/mol. Find ΔG at ") + num(g.temperature) +
            QStringLiteral(" K, in kJ/mol, with its sign."),
        {QStringLiteral("ΔG = ΔH − TΔS, with ΔS in kJ: ") + signed3(g.ds) + QStringLiteral(" J/K = ") + ds + QStringLiteral(" kJ/K"),
         QStringLiteral("ΔG = ") + signed3(g.dh) + QStringLiteral(" − ") + num(g.temperature) + QStringLiteral(" × (") + ds +
             QStringLiteral(") = ") + signed3(dg) + QStringLiteral(" kJ/mol"),
         dg >= 0 ? QStringLiteral("Positive: it will not go by itself at ") + num(g.temperature) + QStringLiteral(" K.")
                 : QStringLiteral("Negative: the reaction can go by itself (it is spontaneous) at ") + num(g.temperature) +
                       QStringLiteral(" K.")},
        dg, QStringLiteral("kJ/mol"), true);
}

} // namespace

const std::vector<ConceptItem>& conceptItems() {
    static const std::vector<ConceptItem> items{
        {QStringLiteral("Which of these is endothermic?"), QStringLiteral("Dissolving ammonium nitrate in water"),
         {QStringLiteral("Burning ethanol"), QStringLiteral("Neutralising an acid with an alkali"), QStringLiteral("Respiration")},
         QStringLiteral("Ammonium nitrate takes heat in as it dissolves: the water gets colder, so ΔH is positive.")},
        {QStringLiteral("In an exothermic reaction"), QStringLiteral("the products have less energy than the reactants"),
         {QStringLiteral("the products have more energy than the reactants"),
          QStringLiteral("heat is taken in from the surroundings"), QStringLiteral("ΔH is positive")},
         QStringLiteral("Energy is given out to the surroundings, so the products sit lower and ΔH is negative.")},
        {QStringLiteral("Breaking a chemical bond"), QStringLiteral("takes energy in"),
         {QStringLiteral("gives energy out"), QStringLiteral("needs no energy"), QStringLiteral("always gives out light")},
         QStringLiteral("Breaking bonds is endothermic; making bonds is exothermic.")},
        {QStringLiteral("Why is the enthalpy of neutralisation of ethanoic acid less exothermic than that of hydrochloric acid?"),
         QStringLiteral("Some energy goes into ionising the weak acid"),
         {QStringLiteral("Ethanoic acid is more concentrated"), QStringLiteral("No water is formed"),
          QStringLiteral("Ethanoic acid is a liquid")},
         QStringLiteral("Ethanoic acid is only partly ionised; some of the energy is used to ionise it as it reacts.")},
        {QStringLiteral("An enthalpy of combustion found with a spirit burner and a copper can is usually smaller than the data "
                        "book value because"),
         QStringLiteral("heat is lost to the surroundings"),
         {QStringLiteral("the water boils"), QStringLiteral("copper reacts with the fuel"),
          QStringLiteral("the thermometer is too accurate")},
         QStringLiteral("Heat warms the air, the can and the thermometer, and some fuel burns incompletely to soot, so less heat "
                        "reaches the water.")},
        {QStringLiteral("Hess's law states that the enthalpy change of a reaction"),
         QStringLiteral("is the same whatever route is taken"),
         {QStringLiteral("depends on the route taken"), QStringLiteral("is always negative"),
          QStringLiteral("equals the activation energy")},
         QStringLiteral("The total enthalpy change is the same by any route from the same reactants to the same products, so ΔH "
                        "can be found from a cycle.")},
    };
    return items;
}

const std::vector<GibbsCase>& gibbsCases() {
    static const std::vector<GibbsCase> cases{
        {QStringLiteral("N₂ + 3H₂ → 2NH₃"), -92, -199, 298},
        {QStringLiteral("CaCO₃ → CaO + CO₂"), 178, 161, 298},
        {QStringLiteral("CaCO₃ → CaO + CO₂"), 178, 161, 1200},
        {QStringLiteral("2H₂ + O₂ → 2H₂O(l)"), -572, -327, 298},
        {QStringLiteral("NH₄NO₃(s) → NH₄⁺(aq) + NO₃⁻(aq)"), 25.7, 108.7, 298},
    };
    return cases;
}

EnergyQuestion EnergyQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

EnergyQuestion EnergyQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return heatTakenIn(rng);
    case 1: return neutralisation(rng);
    case 2: return combustion(rng);
    case 3: return solution(rng);
    case 4: return fromBonds(rng);
    case 5: return fromCycle(rng);
    case 6: return conceptQuestion(rng);
    default: return gibbs(rng);
    }
}

QString EnergyQuestion::answerText() const {
    if (isChoice() || !answer) return correct;
    QString text = needsSign ? signed3(*answer) : figures3(*answer);
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

std::optional<double> EnergyQuestion::read(const QString& typed) {
    QString text = typed;
    text.replace(QChar(0x2013), u'-');
    // The shared reader drops commas, reads "−" and skips a leading "+".
    return readTypedAnswer(text);
}

bool EnergyQuestion::near(double x, double answer) { return withinTolerance(x, answer, Tolerance{0.015, 0.01}); }

bool EnergyQuestion::check(const QString& typed) const {
    if (isChoice() || !answer) return choiceCheck(typed, correct);
    const auto x = read(typed);
    return x && near(*x, *answer);
}

bool EnergyQuestion::signSlip(const QString& typed) const {
    if (isChoice() || !answer || !needsSign || *answer == 0) return false;
    const auto x = read(typed);
    return x && !near(*x, *answer) && near(-*x, *answer);
}

QString EnergyQuestion::verdict(const QString& given, bool right) const {
    if (right) return QStringLiteral("Right: ") + answerText() + u'.';
    if (isChoice()) return QStringLiteral("Not quite: ") + answerText() + u'.';
    if (signSlip(given))
        return QStringLiteral("The size is right; check the sign. Heat given out makes ΔH negative, heat taken in makes it "
                              "positive.");
    return QStringLiteral("Not quite. Try again, or use Show me.");
}

} // namespace qb::energy
