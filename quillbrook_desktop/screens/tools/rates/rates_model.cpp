#include "quillbrook_desktop/screens/tools/rates/rates_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb::rates {

namespace {

constexpr std::array<ChipLook, 3> kLooks{{
    {"lumps", "Lumps", 0.4, 3, 13},
    {"chips", "Chips", 1, 9, 7},
    {"powder", "Powder", 4, 60, 2.2},
}};

QString n(double x) { return fixedText(x, 0); }

} // namespace

const ChipLook& chipLook(ChipSize size) { return kLooks[std::size_t(size)]; }
QString chipKey(ChipSize size) { return QString::fromLatin1(chipLook(size).key); }
QString chipLabel(ChipSize size) { return QString::fromLatin1(chipLook(size).label); }

std::optional<ChipSize> chipFromKey(const QString& key) {
    for (ChipSize size : kChipSizes)
        if (chipKey(size) == key) return size;
    return std::nullopt;
}

double RateRun::k() const { return 0.025 * conc * std::pow(2.0, (temp - 20) / 10) * chipLook(size).surface; }

double RateRun::vend() const { return mass / 100 * 24000; }

double RateRun::volume(double t) const { return vend() * (1 - std::exp(-k() * t)); }

double RateRun::rate(double t) const { return vend() * k() * std::exp(-k() * t); }

double RateRun::finished() const {
    const double rate = k();
    // No rate constant means the marble never reacts; the screen never
    // offers one, and nothing infinite should reach a reading.
    return rate > 0 ? -std::log(0.05) / rate : 0;
}

QString RateRun::label() const {
    return fixedText(conc, 2) + QStringLiteral(" mol/dm³, ") + fixedText(temp, 1) + QStringLiteral(" °C, ") + chipKey(size) +
           QStringLiteral(", ") + fixedText(mass, 2) + QStringLiteral(" g");
}

double snapConc(double value) { return std::round(value * 4) / 4; }
double snapTemp(double value) { return std::round(value / 5) * 5; }
double snapMass(double value) { return std::round(value * 20) / 20; }

double pieceRadius(const RateRun& run, double t) {
    const double end = run.vend();
    const double left = end > 0 ? std::max(0.0, 1 - run.volume(t) / end) : 0;
    return chipLook(run.size).radius * std::sqrt(std::max(0.0, run.mass) / 0.25) * std::sqrt(left);
}

int bubbleCount(const RateRun& run, double t) { return int(std::lround(safeClamp(4 * run.rate(t), 0, 40))); }

double volumeMax(const RateRun& run, const std::vector<RateRun>& kept) {
    double most = std::max(run.vend(), 40.0);
    for (const RateRun& k : kept) most = std::max(most, k.vend());
    return 1.1 * most;
}

void EnergyProfile::setDh(double value) {
    dh = std::round(value / 10) * 10;
    ea = std::max(ea, dh + 20);
}

void EnergyProfile::setEa(double value) { ea = std::max(std::round(value / 10) * 10, dh + 20); }

double EnergyProfile::lo() const { return std::min(dh, 0.0) - 30; }
double EnergyProfile::hi() const { return std::max(ea, 0.0) + 40; }
double EnergyProfile::catalysedPeak() const { return std::max(0.55 * ea, std::max(dh, 0.0) + 8); }
double EnergyProfile::shownEa() const { return catalyst ? 0.55 * ea : ea; }

QString EnergyProfile::heatLabel() const {
    if (dh < 0) return QStringLiteral("Exothermic");
    if (dh > 0) return QStringLiteral("Endothermic");
    return QStringLiteral("Thermoneutral");
}

QString EnergyProfile::heading() const {
    if (dh < 0) return QStringLiteral("Exothermic: the products have less energy");
    if (dh > 0) return QStringLiteral("Endothermic: the products have more energy");
    return QStringLiteral("No energy change");
}

const std::vector<Equilibrium>& equilibria() {
    static const std::vector<Equilibrium> table{
        {QStringLiteral("haber"), QStringLiteral("Haber process"), QStringLiteral("N₂(g) + 3H₂(g) ⇌ 2NH₃(g)"), -92, 4, 2,
         {{QStringLiteral("N₂"), 0xFF2563EB}, {QStringLiteral("H₂"), 0xFF94A3B8}, {QStringLiteral("NH₃"), 0xFF16A34A}},
         {6, 18, 0}, {-1, -3, 2}, QStringLiteral("nitrogen"), QStringLiteral("ammonia"),
         QStringLiteral("Made at about 450 °C and 200 atm with an iron catalyst: a lower temperature would give more "
                        "ammonia, but far too slowly.")},
        {QStringLiteral("contact"), QStringLiteral("Contact process"), QStringLiteral("2SO₂(g) + O₂(g) ⇌ 2SO₃(g)"), -197, 3, 2,
         {{QStringLiteral("SO₂"), 0xFFCA8A04}, {QStringLiteral("O₂"), 0xFFDC2626}, {QStringLiteral("SO₃"), 0xFF7C3AED}},
         {12, 6, 0}, {-2, -1, 2}, QStringLiteral("oxygen"), QStringLiteral("sulphur(VI) oxide"),
         QStringLiteral("Made at about 450 °C and 1 to 2 atm over vanadium(V) oxide: the yield is already high, so a high "
                        "pressure is not worth its cost.")},
        {QStringLiteral("no2"), QStringLiteral("Nitrogen dioxide"), QStringLiteral("N₂O₄(g) ⇌ 2NO₂(g)"), 58, 1, 2,
         {{QStringLiteral("N₂O₄"), 0xFFFDE68A}, {QStringLiteral("NO₂"), 0xFF9A3412}},
         {12, 0}, {-1, 2}, QStringLiteral("dinitrogen tetroxide"), QStringLiteral("nitrogen dioxide"),
         QStringLiteral("N₂O₄ is pale and NO₂ is brown: warm the tube and it darkens, cool it and it fades.")},
        {QStringLiteral("hi"), QStringLiteral("Hydrogen iodide"), QStringLiteral("H₂(g) + I₂(g) ⇌ 2HI(g)"), 10, 2, 2,
         {{QStringLiteral("H₂"), 0xFF94A3B8}, {QStringLiteral("I₂"), 0xFF7E22CE}, {QStringLiteral("HI"), 0xFFF472B6}},
         {10, 10, 0}, {-1, -1, 2}, QStringLiteral("hydrogen"), QStringLiteral("hydrogen iodide"),
         QStringLiteral("Two moles of gas on each side: pressure moves nothing. The violet of iodine shows how much is "
                        "left.")},
    };
    return table;
}

QString disturbanceLabel(Disturbance d, const Equilibrium& e) {
    switch (d) {
    case Disturbance::hotter: return QStringLiteral("Raise the temperature");
    case Disturbance::cooler: return QStringLiteral("Lower the temperature");
    case Disturbance::morePressure: return QStringLiteral("Raise the pressure");
    case Disturbance::lessPressure: return QStringLiteral("Lower the pressure");
    case Disturbance::addReactant: return QStringLiteral("Add ") + e.reactant;
    case Disturbance::removeProduct: return QStringLiteral("Remove ") + e.product;
    case Disturbance::catalyst: return QStringLiteral("Add a catalyst");
    }
    return {};
}

QString disturbanceName(Disturbance d) {
    switch (d) {
    case Disturbance::hotter: return QStringLiteral("hotter");
    case Disturbance::cooler: return QStringLiteral("cooler");
    case Disturbance::morePressure: return QStringLiteral("morePressure");
    case Disturbance::lessPressure: return QStringLiteral("lessPressure");
    case Disturbance::addReactant: return QStringLiteral("addReactant");
    case Disturbance::removeProduct: return QStringLiteral("removeProduct");
    case Disturbance::catalyst: return QStringLiteral("catalyst");
    }
    return {};
}

QString shiftName(Shift s) {
    switch (s) {
    case Shift::right: return QStringLiteral("right");
    case Shift::left: return QStringLiteral("left");
    case Shift::none: return QStringLiteral("none");
    }
    return {};
}

QString shiftWords(Shift s) {
    switch (s) {
    case Shift::right: return QStringLiteral("moves right, more product");
    case Shift::left: return QStringLiteral("moves left, less product");
    case Shift::none: return QStringLiteral("no change in position");
    }
    return {};
}

Response EquilibriumRules::respond(const Equilibrium& e, Disturbance d) {
    const bool exo = e.dH < 0;
    const auto side = [&e](Shift s) {
        return s == Shift::right ? QStringLiteral("right (") + QString::number(e.gasRight) + u')'
                                 : QStringLiteral("left (") + QString::number(e.gasLeft) + u')';
    };
    switch (d) {
    case Disturbance::hotter: {
        const Shift s = exo ? Shift::left : Shift::right;
        return {s, QStringLiteral("The ") + (exo ? QStringLiteral("backward") : QStringLiteral("forward")) +
                       QStringLiteral(" reaction takes in heat (ΔH = ") + n(e.dH) +
                       QStringLiteral(" kJ), so it is favoured: the equilibrium moves to the ") + shiftName(s) +
                       QStringLiteral(" to use up the extra heat.")};
    }
    case Disturbance::cooler: {
        const Shift s = exo ? Shift::right : Shift::left;
        return {s, QStringLiteral("The ") + (exo ? QStringLiteral("forward") : QStringLiteral("backward")) +
                       QStringLiteral(" reaction gives out heat, so it is favoured: the equilibrium moves to the ") +
                       shiftName(s) + QStringLiteral(" to replace the heat lost.")};
    }
    case Disturbance::morePressure: {
        if (e.gasLeft == e.gasRight)
            return {Shift::none, QStringLiteral("There are ") + QString::number(e.gasLeft) +
                                     QStringLiteral(" moles of gas on each side, so pressure cannot be lowered by moving "
                                                    "either way: no change.")};
        const Shift s = e.gasLeft < e.gasRight ? Shift::left : Shift::right;
        return {s, QStringLiteral("There are fewer moles of gas on the ") + side(s) +
                       QStringLiteral(" than the other side, so the equilibrium moves that way to lower the pressure.")};
    }
    case Disturbance::lessPressure: {
        if (e.gasLeft == e.gasRight)
            return {Shift::none,
                    QStringLiteral("There are ") + QString::number(e.gasLeft) + QStringLiteral(" moles of gas on each side: no change.")};
        const Shift s = e.gasLeft > e.gasRight ? Shift::left : Shift::right;
        return {s, QStringLiteral("There are more moles of gas on the ") + side(s) +
                       QStringLiteral(", so the equilibrium moves that way to raise the pressure again.")};
    }
    case Disturbance::addReactant:
        return {Shift::right, QStringLiteral("Adding ") + e.reactant +
                                  QStringLiteral(" speeds the forward reaction, which uses it up: the equilibrium moves to the "
                                                 "right.")};
    case Disturbance::removeProduct:
        return {Shift::right, QStringLiteral("Taking ") + e.product +
                                  QStringLiteral(" away slows the backward reaction; more is made to replace it: the equilibrium "
                                                 "moves to the right.")};
    case Disturbance::catalyst:
        return {Shift::none, QStringLiteral("A catalyst speeds the forward and backward reactions equally: equilibrium is "
                                            "reached sooner, but its position does not change.")};
    }
    return {Shift::none, {}};
}

void EquilibriumHistory::disturb(const Equilibrium& e, Disturbance d) {
    Response r = EquilibriumRules::respond(e, d);
    const double step = r.shift == Shift::right ? kStep : r.shift == Shift::left ? -kStep : 0;
    // Kept to a billionth, so steps out and back land on the same value.
    position = std::round(safeClamp(position + step, 0.1, 0.9) * 1e9) / 1e9;
    changes.insert(changes.begin(), {d, r.shift, std::move(r.explanation)});
    if (changes.size() > kKept) changes.pop_back();
}

void EquilibriumHistory::reset() {
    position = 0.5;
    changes.clear();
}

std::vector<int> particleCounts(const Equilibrium& e, double position) {
    double most = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < e.species.size(); ++i)
        if (e.coefficients[i] < 0) most = std::min(most, double(e.startCounts[i]) / -e.coefficients[i]);
    if (!std::isfinite(most)) most = 0;
    std::vector<int> counts;
    for (std::size_t i = 0; i < e.species.size(); ++i)
        counts.push_back(int(std::round(e.startCounts[i] + most * position * e.coefficients[i])));
    return counts;
}

QString positionText(double position) {
    const long p = std::lround(100 * position);
    if (p == 50) return QStringLiteral("where it started (about half products)");
    return (p < 50 ? QStringLiteral("moved left: about ") : QStringLiteral("moved right: about ")) + QString::number(p) +
           QStringLiteral("% products");
}

} // namespace qb::rates
