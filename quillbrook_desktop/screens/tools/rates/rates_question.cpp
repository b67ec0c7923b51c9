#include "quillbrook_desktop/screens/tools/rates/rates_question.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/rates/rates_model.h"

#include <array>
#include <cmath>

namespace qb::rates {

namespace {

QString f(double x, int places = 1) { return fixedText(x, places); }

RateQuestion choice(int kind, QString text, QStringList options, int right, QStringList working) {
    RateQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    q.correct = options[right];
    q.correctIndex = right;
    q.choices = std::move(options);
    return q;
}

struct Theory {
    const char* question;
    std::array<const char*, 4> options;
    int right;
    const char* why;
};

const std::array<Theory, 4> kTheory{{
    {"Which of these does NOT increase the rate of reaction of marble chips with dilute hydrochloric acid?",
     {"Crushing the chips to powder", "Warming the acid", "Using more dilute acid", "Using more concentrated acid"},
     2,
     "More dilute acid has fewer acid particles in each cm³, so there are fewer collisions each second: the reaction slows "
     "down."},
    {"Why does a catalyst speed up a reaction?",
     {"It gives the particles more energy", "It provides a path with a lower activation energy", "It increases the concentration",
      "It moves the equilibrium to the right"},
     1,
     "A catalyst offers another way for the reaction to go, needing less energy: more collisions have enough energy to "
     "react."},
    {"Why does raising the temperature speed up a reaction?",
     {"The particles become bigger", "The activation energy falls", "More of the collisions have enough energy to react",
      "The particles are crowded closer together"},
     2,
     "Faster particles collide more often, and more of their collisions reach the activation energy."},
    {"Powdered marble reacts faster with acid than lumps of the same mass because",
     {"the powder has a larger surface area", "the powder is purer", "the powder gives more carbon dioxide",
      "the powder lowers the activation energy"},
     0,
     "More surface is open to the acid, so there are more collisions each second. The same mass still gives the same volume "
     "of gas."},
}};

QString changeWords(Disturbance d, const Equilibrium& e) {
    switch (d) {
    case Disturbance::hotter: return QStringLiteral("the temperature is raised");
    case Disturbance::cooler: return QStringLiteral("the temperature is lowered");
    case Disturbance::morePressure: return QStringLiteral("the pressure is increased");
    case Disturbance::lessPressure: return QStringLiteral("the pressure is decreased");
    case Disturbance::removeProduct: return e.product + QStringLiteral(" is removed as it forms");
    case Disturbance::catalyst: return QStringLiteral("a catalyst is added");
    case Disturbance::addReactant: break;  // never asked
    }
    return {};
}

} // namespace

RateQuestion RateQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

RateQuestion RateQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double t = pick(rng, {10.0, 20.0, 25.0, 40.0});
        const double r = pick(rng, {0.5, 0.8, 1.2, 1.5, 2.0});
        const double v = r * t;
        return numericQuestion<RateQuestion>(
            0,
            QStringLiteral("In the reaction of marble chips with dilute hydrochloric acid, ") + f(v) +
                QStringLiteral(" cm³ of carbon dioxide was collected in the first ") + f(t) +
                QStringLiteral(" s. What was the mean rate of reaction over that time?"),
            {QStringLiteral("Mean rate = volume of gas ÷ time"),
             QStringLiteral("= ") + f(v) + QStringLiteral(" ÷ ") + f(t) + QStringLiteral(" = ") + f(r, 2) + QStringLiteral(" cm³/s")},
            r, QStringLiteral("cm³/s"));
    }
    case 1: {
        const double t1 = pick(rng, {20.0, 30.0});
        const double t2 = t1 + pick(rng, {20.0, 30.0, 40.0});
        const double v1 = pick(rng, {18.0, 24.0, 30.0});
        const double v2 = v1 + pick(rng, {6.0, 9.0, 12.0, 15.0});
        const double rate = (v2 - v1) / (t2 - t1);
        return numericQuestion<RateQuestion>(
            1,
            QStringLiteral("A gas syringe read ") + f(v1) + QStringLiteral(" cm³ after ") + f(t1) + QStringLiteral(" s and ") + f(v2) +
                QStringLiteral(" cm³ after ") + f(t2) + QStringLiteral(" s. What was the mean rate of reaction between these times?"),
            {QStringLiteral("Mean rate = change in volume ÷ change in time"),
             QStringLiteral("= (") + f(v2) + QStringLiteral(" − ") + f(v1) + QStringLiteral(") ÷ (") + f(t2) + QStringLiteral(" − ") +
                 f(t1) + QStringLiteral(") = ") + f(v2 - v1) + QStringLiteral(" ÷ ") + f(t2 - t1) + QStringLiteral(" = ") +
                 f(rate, 2) + QStringLiteral(" cm³/s")},
            rate, QStringLiteral("cm³/s"));
    }
    case 2: {
        const double t1 = pick(rng, {20.0, 25.0, 30.0});
        const int k = 2 + int(rng.nextInt(3));
        const double t2 = t1 + 10 * k;
        const double factor = std::pow(2.0, k);
        const QString sup = QString(QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹").at(k));
        return numericQuestion<RateQuestion>(
            2,
            QStringLiteral("The rate of a reaction doubles for every 10 °C rise in temperature. How many times faster is it at ") +
                f(t2) + QStringLiteral(" °C than at ") + f(t1) + QStringLiteral(" °C?"),
            {f(t2) + QStringLiteral(" − ") + f(t1) + QStringLiteral(" = ") + f(t2 - t1) + QStringLiteral(" °C: ") +
                 QString::number(k) + QStringLiteral(" rises of 10 °C"),
             QStringLiteral("It doubles ") + QString::number(k) + QStringLiteral(" times: 2") + sup + QStringLiteral(" = ") +
                 f(factor) + QStringLiteral(" times as fast")},
            factor, {});
    }
    case 3: {
        const double m = pick(rng, {0.25, 0.4, 0.5, 1.0, 2.0});
        const double moles = m / 100;
        const double v = 24000 * moles;
        return numericQuestion<RateQuestion>(
            3,
            f(m, 2) + QStringLiteral(" g of calcium carbonate reacts completely with excess dilute hydrochloric acid. What volume "
                                     "of carbon dioxide is given off at room temperature and pressure? (Ca = 40, C = 12, O = 16; "
                                     "one mole of gas occupies 24 dm³.)"),
            {QStringLiteral("CaCO₃ + 2HCl → CaCl₂ + H₂O + CO₂: one mole of CaCO₃ (100 g) gives one mole of CO₂"),
             QStringLiteral("Moles of CaCO₃ = ") + f(m, 2) + QStringLiteral(" ÷ 100 = ") + f(moles, 4) + QStringLiteral("; volume = ") +
                 f(moles, 4) + QStringLiteral(" × 24,000 = ") + f(v) + QStringLiteral(" cm³")},
            v, QStringLiteral("cm³"));
    }
    case 4: {
        const double ea = pick(rng, {60.0, 80.0, 120.0, 150.0, 200.0});
        const double dh = pick(rng, {-90.0, -50.0, -30.0, 20.0, 40.0});
        return numericQuestion<RateQuestion>(
            4,
            QStringLiteral("The activation energy of a reaction is ") + f(ea) + QStringLiteral(" kJ/mol and its ΔH is ") + f(dh) +
                QStringLiteral(" kJ/mol. What is the activation energy of the reverse reaction?"),
            {QStringLiteral("The reverse reaction climbs from the products to the same peak"),
             QStringLiteral("Ea (reverse) = Ea − ΔH = ") + f(ea) + QStringLiteral(" − (") + f(dh) + QStringLiteral(") = ") +
                 f(ea - dh) + QStringLiteral(" kJ/mol")},
            ea - dh, QStringLiteral("kJ/mol"));
    }
    case 5: {
        const Equilibrium& e = pick(rng, equilibria());
        const Disturbance d = pick(rng, {Disturbance::hotter, Disturbance::cooler, Disturbance::morePressure,
                                         Disturbance::lessPressure, Disturbance::removeProduct, Disturbance::catalyst});
        const Response r = EquilibriumRules::respond(e, d);
        const QString x = e.species.back().formula;
        const QString so = r.shift == Shift::right  ? QStringLiteral("So more ") + x + u'.'
                           : r.shift == Shift::left ? QStringLiteral("So less ") + x + u'.'
                                                    : QStringLiteral("So the amount of ") + x + QStringLiteral(" does not change.");
        return choice(5,
                      QStringLiteral("For ") + e.equation + QStringLiteral(", ΔH = ") + f(e.dH, 0) +
                          QStringLiteral(" kJ/mol. What happens to the amount of ") + x + QStringLiteral(" at equilibrium when ") +
                          changeWords(d, e) + u'?',
                      {QStringLiteral("It increases"), QStringLiteral("It decreases"), QStringLiteral("It does not change")},
                      int(r.shift), {r.explanation, so});
    }
    default: {
        const Theory& t = pick(rng, kTheory);
        QStringList options;
        for (const char* o : t.options) options << QString::fromUtf8(o);
        return choice(6, QString::fromUtf8(t.question), options, t.right, {QString::fromUtf8(t.why)});
    }
    }
}

bool RateQuestion::check(const QString& typed) const {
    if (isChoice() || !answer) return false;
    return numericCheck(typed, *answer, {.fraction = 0.005, .floor = 0.01});
}

QString RateQuestion::answerText() const {
    if (isChoice()) return correct;
    const QString number = fixedText(answer.value_or(0), 2);
    return unit.isEmpty() ? number : number + u' ' + unit;
}

} // namespace qb::rates
