#include "quillbrook_desktop/screens/tools/solutions/solutions_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qb::solutions {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kAcidMoles = 0.0025;

double log10Of(double y) { return std::log(y) / kLn10; }
double toNine(double v) { return std::round(v * 1e9) / 1e9; }
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

QString n(double x, int places) { return groupedText(x, places); }

QString ten(int e) { return QStringLiteral("10") + superscript(e); }

QString sci(double x) {
    if (!std::isfinite(x) || x <= 0) return n(x, 4);
    if (x >= 0.001) return n(x, 4);
    int e = int(std::floor(log10Of(x)));
    double m = x / std::pow(10.0, e);
    // The logarithm can land a hair either side of a power of ten, and m can
    // round up to 10.00: keep 1 ≤ m < 10 as written.
    if (m < 1) m = x / std::pow(10.0, --e);
    if (std::round(m * 100) >= 1000) m = x / std::pow(10.0, ++e);
    return n(m, 2) + QStringLiteral(" × ") + ten(e);
}

QString strengthText(double c) { return n(c, 4) + QStringLiteral(" mol/dm³"); }

double toStep(double x, double step) {
    if (step >= 1) return std::round(x / step) * step;
    const double per = std::round(1 / step);
    return std::round(x * per) / per;
}

Argb blend(Argb from, Argb to, double t) {
    t = safeClamp(t, 0, 1);
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = double((from >> shift) & 0xFF);
        const double b = double((to >> shift) & 0xFF);
        out |= Argb(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

// ---- Standard solutions ----------------------------------------------------

const std::array<Solute, 6>& solutes() {
    static const std::array<Solute, 6> table{{
        {QStringLiteral("naoh"), QStringLiteral("Sodium hydroxide"), QStringLiteral("NaOH"), 40.0, std::nullopt},
        {QStringLiteral("nacl"), QStringLiteral("Sodium chloride"), QStringLiteral("NaCl"), 58.5, std::nullopt},
        {QStringLiteral("na2co3"), QStringLiteral("Sodium carbonate"), QStringLiteral("Na₂CO₃"), 106.0, std::nullopt},
        {QStringLiteral("kmno4"), QStringLiteral("Potassium permanganate"), QStringLiteral("KMnO₄"), 158.0, 0xFF7E1E8C},
        {QStringLiteral("cuso4"), QStringLiteral("Copper(II) sulphate crystals"), QStringLiteral("CuSO₄·5H₂O"), 250.0,
         0xFF1E6FD9},
        {QStringLiteral("glucose"), QStringLiteral("Glucose"), QStringLiteral("C₆H₁₂O₆"), 180.0, std::nullopt},
    }};
    return table;
}

Argb tint(std::optional<Argb> colour, double c) {
    c = finiteOr(c, 0);
    if (!colour) return blend(0xFFDDEEFB, 0xFFC9DCEB, c / 2);
    return blend(0xFFDDEEFB, *colour, c * 0.85 + 0.15);
}

QString amountText(const Made& made) { return threeFigures(made.mass / made.solute.molarMass) + QStringLiteral(" mol"); }
QString concentrationText(const Made& made) { return threeFigures(made.concentration()) + QStringLiteral(" mol/dm³"); }
QString massConcentrationText(const Made& made) {
    return threeFigures(made.mass / (made.volume / 1000)) + QStringLiteral(" g/dm³");
}

std::vector<Line> makeWorking(const Made& made) {
    const double m = made.solute.molarMass;
    const double amount = made.mass / m;
    const double v = made.volume / 1000;
    const QString c = threeFigures(amount / v);
    return {
        {QStringLiteral("Molar mass of ") + made.solute.formula, n(m) + QStringLiteral(" g/mol")},
        {QStringLiteral("Amount = mass ÷ molar mass"),
         n(made.mass) + QStringLiteral(" ÷ ") + n(m) + QStringLiteral(" = ") + threeFigures(amount) + QStringLiteral(" mol")},
        {QStringLiteral("Volume in dm³"), n(made.volume) + QStringLiteral(" ÷ 1000 = ") + n(v) + QStringLiteral(" dm³")},
        {QStringLiteral("Concentration = amount ÷ volume"),
         threeFigures(amount) + QStringLiteral(" ÷ ") + n(v) + QStringLiteral(" = ") + c + QStringLiteral(" mol/dm³")},
        {QStringLiteral("In g/dm³"), c + QStringLiteral(" × ") + n(m) + QStringLiteral(" = ") + threeFigures(made.mass / v) +
                                         QStringLiteral(" g/dm³")},
    };
}

QString newConcentrationText(const Dilution& d) { return threeFigures(d.diluted()) + QStringLiteral(" mol/dm³"); }
QString amountTakenText(const Dilution& d) {
    return threeFigures(d.amount()) + QStringLiteral(" mol, the same after diluting");
}
QString factorText(const Dilution& d) { return n(d.factor(), 2) + QStringLiteral(" times"); }

std::vector<Line> diluteWorking(const Dilution& d) {
    return {
        {QStringLiteral("Amount in the pipette"), n(d.stock) + QStringLiteral(" × ") + n(d.pipetted) +
                                                      QStringLiteral(" ÷ 1000 = ") + threeFigures(d.amount()) +
                                                      QStringLiteral(" mol")},
        {QStringLiteral("C₁V₁ = C₂V₂"), QStringLiteral("C₂ = ") + n(d.stock) + QStringLiteral(" × ") + n(d.pipetted) +
                                            QStringLiteral(" ÷ ") + n(d.madeUp) + QStringLiteral(" = ") +
                                            threeFigures(d.diluted()) + QStringLiteral(" mol/dm³")},
    };
}

int particleCount(const Dilution& d) {
    const double raw = finiteOr(std::round(d.stock * d.pipetted), 3);
    return int(safeClamp(raw, 3, 50));
}

// ---- pH and indicators -----------------------------------------------------

double PhSolution::ph(double c) const {
    if (typicalPh) return *typicalPh;
    const double l = log10Of(c * ions);
    const double p = strongAcid ? -l : 14 + l;
    return toNine(finiteOr(p, 7));
}

const std::array<PhSolution, 13>& phSolutions() {
    static const std::array<PhSolution, 13> table{{
        {QStringLiteral("hcl"), QStringLiteral("Hydrochloric acid"), std::nullopt, true, false, 1, QStringLiteral("HCl")},
        {QStringLiteral("h2so4"), QStringLiteral("Sulphuric acid"), std::nullopt, true, false, 2, QStringLiteral("H₂SO₄")},
        {QStringLiteral("naoh"), QStringLiteral("Sodium hydroxide"), std::nullopt, false, true, 1, QStringLiteral("NaOH")},
        {QStringLiteral("water"), QStringLiteral("Pure water"), 7.0},
        {QStringLiteral("lemon"), QStringLiteral("Lemon juice"), 2.3},
        {QStringLiteral("vinegar"), QStringLiteral("Vinegar"), 2.9},
        {QStringLiteral("rain"), QStringLiteral("Rain water"), 5.6},
        {QStringLiteral("milk"), QStringLiteral("Milk"), 6.6},
        {QStringLiteral("blood"), QStringLiteral("Blood"), 7.4},
        {QStringLiteral("baking"), QStringLiteral("Baking soda solution"), 8.3},
        {QStringLiteral("soap"), QStringLiteral("Soap solution"), 10.0},
        {QStringLiteral("ammonia"), QStringLiteral("Household ammonia"), 11.5},
        {QStringLiteral("bleach"), QStringLiteral("Bleach"), 12.5},
    }};
    return table;
}

const std::array<double, 6>& strengths() {
    static const std::array<double, 6> list{0.1, 0.05, 0.01, 0.005, 0.001, 0.0001};
    return list;
}

const std::array<double, 3>& baseStrengths() {
    static const std::array<double, 3> list{0.05, 0.1, 0.2};
    return list;
}

QString label(PhIndicator i) {
    switch (i) {
    case PhIndicator::universal: return QStringLiteral("Universal indicator");
    case PhIndicator::litmus: return QStringLiteral("Litmus");
    case PhIndicator::methylOrange: return QStringLiteral("Methyl orange");
    case PhIndicator::phenolphthalein: break;
    }
    return QStringLiteral("Phenolphthalein");
}

QString key(PhIndicator i) {
    switch (i) {
    case PhIndicator::universal: return QStringLiteral("universal");
    case PhIndicator::litmus: return QStringLiteral("litmus");
    case PhIndicator::methylOrange: return QStringLiteral("methylOrange");
    case PhIndicator::phenolphthalein: break;
    }
    return QStringLiteral("phenolphthalein");
}

std::optional<PhIndicator> indicatorFromKey(const QString& k) {
    for (PhIndicator i : kIndicators)
        if (key(i) == k) return i;
    return std::nullopt;
}

Argb colour(PhIndicator i, double ph) {
    ph = finiteOr(ph, 7);
    switch (i) {
    case PhIndicator::universal: {
        static constexpr std::array<std::pair<double, Argb>, 7> stops{{{0, 0xFFC62828},
                                                                       {3, 0xFFEF6C00},
                                                                       {5, 0xFFFBC02D},
                                                                       {7, 0xFF43A047},
                                                                       {9, 0xFF1E88E5},
                                                                       {11, 0xFF3949AB},
                                                                       {14, 0xFF6A1B9A}}};
        const double p = safeClamp(ph, 0, 14);
        for (std::size_t k = 1; k < stops.size(); ++k)
            if (stops[k].first >= p) {
                const auto& [lo, a] = stops[k - 1];
                const auto& [hi, b] = stops[k];
                return blend(a, b, (p - lo) / (hi - lo));
            }
        return stops.back().second;
    }
    case PhIndicator::litmus: return ph < 5 ? 0xFFC62828 : ph <= 8 ? 0xFF7B4397 : 0xFF1565C0;
    case PhIndicator::methylOrange: return ph < 3.1 ? 0xFFD32F2F : ph <= 4.4 ? 0xFFF08A24 : 0xFFF6C343;
    case PhIndicator::phenolphthalein: break;
    }
    if (ph < 8.2) return 0xFFF1F5F9;
    if (ph > 10) return 0xFFC2185B;
    return blend(0xFFF8BBD9, 0xFFE83E8C, (ph - 8.2) / 1.8);
}

QString colourWord(PhIndicator i, double ph) {
    switch (i) {
    case PhIndicator::universal:
        if (ph < 3) return QStringLiteral("red");
        if (ph < 4.5) return QStringLiteral("orange");
        if (ph < 6.5) return QStringLiteral("yellow");
        if (ph <= 7.5) return QStringLiteral("green");
        if (ph < 9.5) return QStringLiteral("blue");
        if (ph < 11.5) return QStringLiteral("dark blue");
        return QStringLiteral("violet");
    case PhIndicator::litmus:
        return ph < 5 ? QStringLiteral("red") : ph <= 8 ? QStringLiteral("purple") : QStringLiteral("blue");
    case PhIndicator::methylOrange:
        return ph < 3.1 ? QStringLiteral("red") : ph <= 4.4 ? QStringLiteral("orange") : QStringLiteral("yellow");
    case PhIndicator::phenolphthalein: break;
    }
    return ph < 8.2 ? QStringLiteral("colourless") : ph <= 10 ? QStringLiteral("pink") : QStringLiteral("deep pink");
}

std::optional<std::pair<double, double>> changeRange(PhIndicator i) {
    switch (i) {
    case PhIndicator::universal: return std::nullopt;
    case PhIndicator::litmus: return std::pair{5.0, 8.0};
    case PhIndicator::methylOrange: return std::pair{3.1, 4.4};
    case PhIndicator::phenolphthalein: break;
    }
    return std::pair{8.2, 10.0};
}

QString indicatorsText(double ph) {
    QStringList parts;
    for (PhIndicator i : kIndicators) parts << label(i) + u' ' + colourWord(i, ph);
    return parts.join(QStringLiteral(", "));
}

QString natureWord(double ph) {
    if (ph < 3) return QStringLiteral("strongly acidic");
    if (ph < 6.5) return QStringLiteral("weakly acidic");
    if (ph <= 7.5) return QStringLiteral("neutral");
    if (ph <= 11) return QStringLiteral("weakly alkaline");
    return QStringLiteral("strongly alkaline");
}

QString hIonText(double ph) { return sci(std::pow(10.0, -ph)) + QStringLiteral(" mol/dm³"); }

std::vector<Line> phWorking(const PhSolution& s, double c, double ph) {
    if (s.strongAcid) {
        const QString ions = s.ions == 2 ? s.formula + QStringLiteral(" → 2H⁺: [H⁺] = 2 × ") + n(c, 4) + QStringLiteral(" = ") +
                                               n(2 * c, 4) + QStringLiteral(" mol/dm³")
                                         : QStringLiteral("[H⁺] = ") + n(c, 4) + QStringLiteral(" mol/dm³");
        return {{QStringLiteral("A strong acid ionises fully"), ions},
                {QStringLiteral("pH = −log[H⁺]"), QStringLiteral("−log ") + n(c * s.ions, 4) + QStringLiteral(" = ") + n(ph, 2)}};
    }
    if (s.strongAlkali)
        return {{QStringLiteral("A strong alkali ionises fully"), QStringLiteral("[OH⁻] = ") + n(c, 4) +
                                                                      QStringLiteral(" mol/dm³; pOH = −log[OH⁻] = ") +
                                                                      n(14 - ph, 2)},
                {QStringLiteral("pH = 14 − pOH"), QStringLiteral("14 − ") + n(14 - ph, 2) + QStringLiteral(" = ") + n(ph, 2)}};
    return {{QStringLiteral("A typical value"), s.name + QStringLiteral(" is usually about pH ") + n(ph, 1)}};
}

// ---- Neutralisation curve --------------------------------------------------

double curvePh(double c, double v) {
    const double added = c * v / 1000;
    const double left = kAcidMoles - added;
    if (!std::isfinite(left) || std::abs(left) < 1e-12) return 7;
    const double volume = (v + 25) / 1000;
    const double p = added >= kAcidMoles ? 14 + log10Of((added - kAcidMoles) / volume) : -log10Of(left / volume);
    return toNine(finiteOr(p, 7));
}

std::vector<Line> curveWorking(double c, double v) {
    const double added = c * v / 1000;
    const double left = kAcidMoles - added;
    const QString third = added + 1e-12 < kAcidMoles ? QStringLiteral("Acid left over")
                          : added > 0.002500000001   ? QStringLiteral("Alkali in excess")
                                                     : QStringLiteral("Exactly neutralised");
    QString text = QStringLiteral("pH 7");
    if (left != 0 && std::abs(left) >= 1e-12)
        text = n(std::abs(left), 5) + QStringLiteral(" mol in ") + n(v + 25, 1) + QStringLiteral(" cm³: ") +
               (added >= kAcidMoles ? QStringLiteral("[OH⁻]") : QStringLiteral("[H⁺]")) + QStringLiteral(" = ") +
               sci(std::abs(left) / ((v + 25) / 1000)) + QStringLiteral(" mol/dm³");
    return {
        {QStringLiteral("Acid in the flask"), QStringLiteral("0.100 × 25.0 ÷ 1000 = 0.0025 mol")},
        {QStringLiteral("Alkali added"), n(c, 2) + QStringLiteral(" × ") + n(v, 1) + QStringLiteral(" ÷ 1000 = ") + n(added, 5) +
                                             QStringLiteral(" mol")},
        {third, text},
    };
}

} // namespace qb::solutions
