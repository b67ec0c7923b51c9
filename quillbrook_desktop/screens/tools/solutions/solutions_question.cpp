#include "quillbrook_desktop/screens/tools/solutions/solutions_question.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_model.h"

#include <array>
#include <cmath>

namespace qb::solutions {

namespace {

const QString kMasses = QStringLiteral(" [Na = 23, Cl = 35.5, O = 16, H = 1, C = 12]");
const QString kMolDm3 = QStringLiteral("mol dm⁻³");

const std::array<Solute, 3>& questionSolutes() {
    static const std::array<Solute, 3> list{{
        {QStringLiteral("naoh"), QStringLiteral("sodium hydroxide"), QStringLiteral("NaOH"), 40.0},
        {QStringLiteral("nacl"), QStringLiteral("sodium chloride"), QStringLiteral("NaCl"), 58.5},
        {QStringLiteral("na2co3"), QStringLiteral("sodium carbonate"), QStringLiteral("Na₂CO₃"), 106.0},
    }};
    return list;
}

QString whole(int k) { return QString::number(k); }

SolutionQuestion question(int kind, QString text, double answer, QString unit, QStringList working) {
    return numericQuestion<SolutionQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

} // namespace

SolutionQuestion SolutionQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

SolutionQuestion SolutionQuestion::make(int kind, SeededRandom& rng) {
    const Solute& s = pick(rng, questionSolutes());
    const double mm = s.molarMass;
    const QString named = s.name + QStringLiteral(" (") + s.formula + u')';
    switch (kind) {
    case 0: {
        const double v = pick(rng, {100.0, 250.0, 500.0});
        const double c = pick(rng, {0.1, 0.2, 0.4, 0.5});
        const double m = c * v / 1000 * mm;
        const double amount = m / mm;
        return question(0,
                        n(m) + QStringLiteral(" g of ") + named + QStringLiteral(" is dissolved in water and made up to ") +
                            n(v) + QStringLiteral(" cm³. Find the concentration of the solution in mol dm⁻³.") + kMasses,
                        Made{s, m, v}.concentration(), kMolDm3,
                        {QStringLiteral("Molar mass of ") + s.formula + QStringLiteral(" = ") + n(mm) +
                             QStringLiteral(" g mol⁻¹; amount = ") + n(m) + QStringLiteral(" ÷ ") + n(mm) +
                             QStringLiteral(" = ") + n(amount, 4) + QStringLiteral(" mol"),
                         QStringLiteral("Volume = ") + n(v) + QStringLiteral(" cm³ = ") + n(v / 1000) + QStringLiteral(" dm³"),
                         QStringLiteral("Concentration = ") + n(amount, 4) + QStringLiteral(" ÷ ") + n(v / 1000) +
                             QStringLiteral(" = ") + threeFigures(amount / (v / 1000)) + QStringLiteral(" mol dm⁻³")});
    }
    case 1: {
        const double v = pick(rng, {100.0, 250.0, 500.0, 1000.0});
        const double c = pick(rng, {0.1, 0.2, 0.5});
        const double amount = c * v / 1000;
        const double answer = amount * mm;
        return question(1,
                        QStringLiteral("What mass of ") + named + QStringLiteral(" is needed to make ") + n(v) +
                            QStringLiteral(" cm³ of a ") + n(c) + QStringLiteral(" mol dm⁻³ solution?") + kMasses,
                        answer, QStringLiteral("g"),
                        {QStringLiteral("Amount needed = ") + n(c) + QStringLiteral(" × ") + n(v / 1000) +
                             QStringLiteral(" = ") + n(amount, 4) + QStringLiteral(" mol"),
                         QStringLiteral("Mass = amount × molar mass = ") + n(amount, 4) + QStringLiteral(" × ") + n(mm) +
                             QStringLiteral(" = ") + threeFigures(answer) + QStringLiteral(" g")});
    }
    case 2: {
        const double c = pick(rng, {0.05, 0.1, 0.2, 0.25});
        return question(2,
                        QStringLiteral("A solution of ") + named + QStringLiteral(" contains ") + n(c * mm) +
                            QStringLiteral(" g dm⁻³. What is its concentration in mol dm⁻³?") + kMasses,
                        c, kMolDm3,
                        {QStringLiteral("Molar mass of ") + s.formula + QStringLiteral(" = ") + n(mm) +
                             QStringLiteral(" g mol⁻¹"),
                         QStringLiteral("Concentration = ") + n(c * mm) + QStringLiteral(" ÷ ") + n(mm) + QStringLiteral(" = ") +
                             threeFigures(c) + QStringLiteral(" mol dm⁻³")});
    }
    case 3: {
        const double c1 = pick(rng, {0.5, 1.0, 2.0});
        const double v1 = pick(rng, {10.0, 20.0, 25.0, 50.0});
        const double v2 = pick(rng, {100.0, 250.0, 500.0});
        const double answer = c1 * v1 / v2;
        return question(3,
                        n(v1) + QStringLiteral(" cm³ of ") + n(c1) +
                            QStringLiteral(" mol dm⁻³ hydrochloric acid is diluted with distilled water to ") + n(v2) +
                            QStringLiteral(" cm³. What is the concentration of the diluted acid?"),
                        answer, kMolDm3,
                        {QStringLiteral("The amount of acid does not change: C₁V₁ = C₂V₂"),
                         QStringLiteral("C₂ = ") + n(c1) + QStringLiteral(" × ") + n(v1) + QStringLiteral(" ÷ ") + n(v2) +
                             QStringLiteral(" = ") + threeFigures(answer) + QStringLiteral(" mol dm⁻³")});
    }
    case 4: {
        const double c1 = pick(rng, {1.0, 2.0, 5.0});
        const double c2 = pick(rng, {0.1, 0.2, 0.5});
        const double v2 = pick(rng, {100.0, 250.0, 500.0});
        const double answer = c2 * v2 / c1;
        return question(4,
                        QStringLiteral("What volume of ") + n(c1) + QStringLiteral(" mol dm⁻³ sulphuric acid is needed to make ") +
                            n(v2) + QStringLiteral(" cm³ of ") + n(c2) + QStringLiteral(" mol dm⁻³ acid?"),
                        answer, QStringLiteral("cm³"),
                        {QStringLiteral("C₁V₁ = C₂V₂, so V₁ = C₂V₂ ÷ C₁"),
                         QStringLiteral("V₁ = ") + n(c2) + QStringLiteral(" × ") + n(v2) + QStringLiteral(" ÷ ") + n(c1) +
                             QStringLiteral(" = ") + threeFigures(answer) + QStringLiteral(" cm³")});
    }
    case 5: {
        const double v = pick(rng, {20.0, 25.0, 50.0, 200.0});
        const double c = pick(rng, {0.1, 0.2, 0.05});
        const double answer = c * v / 1000;
        return question(5,
                        QStringLiteral("How many moles of solute are in ") + n(v) + QStringLiteral(" cm³ of a ") + n(c) +
                            QStringLiteral(" mol dm⁻³ solution?"),
                        answer, QStringLiteral("mol"),
                        {QStringLiteral("Amount = concentration × volume in dm³"),
                         QStringLiteral("= ") + n(c) + QStringLiteral(" × ") + n(v) + QStringLiteral(" ÷ 1000 = ") +
                             threeFigures(answer) + QStringLiteral(" mol")});
    }
    case 6: {
        const int k = int(rng.nextInt(4));
        const double c = std::pow(10.0, -(k + 1));
        return question(6,
                        QStringLiteral("Hydrochloric acid is a strong acid. What is the pH of a ") + n(c, 5) +
                            QStringLiteral(" mol dm⁻³ solution of it?"),
                        k + 1, {},
                        {QStringLiteral("A strong acid ionises fully: [H⁺] = ") + n(c, 5) + QStringLiteral(" = ") +
                             ten(-(k + 1)) + QStringLiteral(" mol dm⁻³"),
                         QStringLiteral("pH = −log[H⁺] = −log ") + ten(-(k + 1)) + QStringLiteral(" = ") + whole(k + 1)});
    }
    case 7: {
        const int k = int(rng.nextInt(4));
        const double c = std::pow(10.0, -(k + 1));
        return question(7,
                        QStringLiteral("Sodium hydroxide is a strong alkali. What is the pH of a ") + n(c, 5) +
                            QStringLiteral(" mol dm⁻³ solution of it?"),
                        14 - (k + 1), {},
                        {QStringLiteral("[OH⁻] = ") + n(c, 5) + QStringLiteral(" = ") + ten(-(k + 1)) +
                             QStringLiteral(" mol dm⁻³, so pOH = ") + whole(k + 1),
                         QStringLiteral("pH = 14 − pOH = 14 − ") + whole(k + 1) + QStringLiteral(" = ") + whole(13 - k)});
    }
    default: break;
    }
    const int k = int(rng.nextInt(3));
    const double c = 5 * std::pow(10.0, -(k + 2));
    return question(8,
                    QStringLiteral("Sulphuric acid is a strong acid that gives two H⁺ ions for each H₂SO₄. What is the pH of a ") +
                        n(c, 5) + QStringLiteral(" mol dm⁻³ solution of it?"),
                    k + 1, {},
                    {QStringLiteral("H₂SO₄ → 2H⁺ + SO₄²⁻: [H⁺] = 2 × ") + n(c, 5) + QStringLiteral(" = ") + n(2 * c, 5) +
                         QStringLiteral(" = ") + ten(-(k + 1)) + QStringLiteral(" mol dm⁻³"),
                     QStringLiteral("pH = −log[H⁺] = ") + whole(k + 1)});
}

bool SolutionQuestion::check(const QString& typed) const {
    if (!answer) return false;
    const Tolerance tolerance = unit.isEmpty() ? Tolerance{0, 0.05} : Tolerance{0.01, 0};
    return numericCheck(typed, *answer, tolerance);
}

QString SolutionQuestion::answerText() const {
    const double a = answer.value_or(0);
    return unit.isEmpty() ? n(a, 2) : threeFigures(a) + u' ' + unit;
}

} // namespace qb::solutions
