#include "quillbrook_desktop/screens/tools/density/density_model.h"

#include "quillbrook/core/number_text.h"

#include <cmath>

namespace qb::density {

const std::array<Substance, 9>& solids() {
    static const std::array<Substance, 9> table{{
        {QStringLiteral("Cork"), 240, 0xFFD6A77A},
        {QStringLiteral("Wood"), 650, 0xFFB45309},
        {QStringLiteral("Ice"), 920, 0xFFBAE6FD},
        {QStringLiteral("Glass"), 2500, 0xFF99F6E4},
        {QStringLiteral("Aluminium"), 2700, 0xFFCBD5E1},
        {QStringLiteral("Iron"), 7900, 0xFF64748B},
        {QStringLiteral("Copper"), 8900, 0xFFEA580C},
        {QStringLiteral("Lead"), 11300, 0xFF475569},
        {QStringLiteral("Gold"), 19300, 0xFFEAB308},
    }};
    return table;
}

const std::array<Substance, 5>& liquids() {
    static const std::array<Substance, 5> table{{
        {QStringLiteral("Kerosene"), 800, 0xFFFEF3C7},
        {QStringLiteral("Water"), 1000, 0xFFBAE6FD},
        {QStringLiteral("Sea water"), 1030, 0xFF7DD3FC},
        {QStringLiteral("Glycerine"), 1260, 0xFFE0E7FF},
        {QStringLiteral("Mercury"), 13600, 0xFFCBD5E1},
    }};
    return table;
}

QString key(const QString& name) { return name.toLower().replace(u' ', u'_'); }

namespace {
template <typename Table>
LabOptions optionsOf(const Table& table) {
    LabOptions options;
    for (const Substance& s : table) options.emplace_back(key(s.name), s.name);
    return options;
}

template <typename Table>
std::optional<int> indexOf(const Table& table, const QString& k) {
    for (int i = 0; i < int(table.size()); ++i)
        if (key(table[std::size_t(i)].name) == k) return i;
    return std::nullopt;
}
} // namespace

const LabOptions& solidOptions() {
    static const LabOptions options = optionsOf(solids());
    return options;
}

const LabOptions& liquidOptions() {
    static const LabOptions options = optionsOf(liquids());
    return options;
}

std::optional<int> solidIndex(const QString& k) { return indexOf(solids(), k); }
std::optional<int> liquidIndex(const QString& k) { return indexOf(liquids(), k); }

QString n(double x, int places) { return groupedText(x, places); }

double Immersed::submerged() const { return sinks() ? 1 : solid.density / liquid.density; }
double Immersed::weight() const { return solid.density * volume * kG; }
double Immersed::upthrust() const { return liquid.density * volume * submerged() * kG; }
double Immersed::apparentWeight() const { return sinks() ? weight() - upthrust() : 0; }

namespace {

const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kOver = QStringLiteral(" \u00F7 ");

// The solids whose densities fall within (lo, hi).
std::vector<Substance> solidsBetween(double lo, double hi) {
    std::vector<Substance> out;
    for (const Substance& s : solids())
        if (s.density > lo && s.density < hi) out.push_back(s);
    return out;
}

DensityQuestion question(int kind, QString text, double answer, QString unit, QStringList working) {
    DensityQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.answer = answer;
    q.unit = std::move(unit);
    q.working = std::move(working);
    return q;
}

} // namespace

DensityQuestion DensityQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

DensityQuestion DensityQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const Substance s = pick(rng, solids());
        const double v = pick(rng, {20.0, 40.0, 50.0, 80.0, 100.0, 250.0});
        const double m = s.density / 1000 * v;
        return question(0,
                        QStringLiteral("A block of ") + s.name.toLower() + QStringLiteral(" has a mass of ") + n(m) +
                            QStringLiteral(" g and a volume of ") + n(v) +
                            QStringLiteral(" cm\u00B3. Find its density in g/cm\u00B3."),
                        s.density / 1000, QStringLiteral("g/cm\u00B3"),
                        {QStringLiteral("Density = mass \u00F7 volume"),
                         QStringLiteral("= ") + n(m) + kOver + n(v) + QStringLiteral(" = ") + n(s.density / 1000, 3) +
                             QStringLiteral(" g/cm\u00B3")});
    }
    case 1: {
        const Substance s = pick(rng, solidsBetween(2000, 1e18));
        struct Sides { double a, b, c; };
        const Sides d = pick(rng, {Sides{2, 3, 5}, Sides{4, 5, 2}, Sides{10, 2, 3}, Sides{5, 5, 4}});
        const double v = d.a * d.b * d.c;
        const double rho = s.density / 1000;
        const double m = rho * v;
        return question(1,
                        QStringLiteral("A rectangular block of ") + s.name.toLower() + QStringLiteral(" measures ") +
                            n(d.a) + QStringLiteral(" cm by ") + n(d.b) + QStringLiteral(" cm by ") + n(d.c) +
                            QStringLiteral(" cm. Its density is ") + n(rho, 3) +
                            QStringLiteral(" g/cm\u00B3. Find its mass."),
                        m, QStringLiteral("g"),
                        {QStringLiteral("Volume = ") + n(d.a) + kTimes + n(d.b) + kTimes + n(d.c) + QStringLiteral(" = ") +
                             n(v) + QStringLiteral(" cm\u00B3"),
                         QStringLiteral("Mass = density \u00D7 volume = ") + n(rho, 3) + kTimes + n(v) +
                             QStringLiteral(" = ") + n(m) + QStringLiteral(" g")});
    }
    case 2: {
        const double w = pick(rng, {20.0, 25.0, 40.0, 50.0});
        const double r = pick(rng, {0.8, 1.26, 13.6, 0.9, 1.2});
        return question(2,
                        QStringLiteral("A density bottle holds ") + n(w) + QStringLiteral(" g of water when full, and ") +
                            n(w * r) + QStringLiteral(" g of a liquid. Find the relative density of the liquid."),
                        r, {},
                        {QStringLiteral("Relative density = mass of the liquid \u00F7 mass of the same volume of water"),
                         QStringLiteral("= ") + n(w * r) + kOver + n(w) + QStringLiteral(" = ") + n(r, 3)});
    }
    case 3: {
        const double f = pick(rng, {200.0, 400.0, 600.0, 900.0, 1200.0});
        const double a = pick(rng, {0.02, 0.05, 0.1, 0.2, 0.3});
        return question(3,
                        QStringLiteral("A box of weight ") + n(f) +
                            QStringLiteral(" N rests on the floor on a face of area ") + n(a) +
                            QStringLiteral(" m\u00B2. What pressure does it exert on the floor?"),
                        f / a, QStringLiteral("Pa"),
                        {QStringLiteral("Pressure = force \u00F7 area"),
                         QStringLiteral("= ") + n(f) + kOver + n(a) + QStringLiteral(" = ") + n(f / a) +
                             QStringLiteral(" Pa")});
    }
    case 4: {
        const std::vector<Substance> four(liquids().begin(), liquids().begin() + 4);
        const Substance l = pick(rng, four);
        const double h = pick(rng, {0.5, 2.0, 5.0, 10.0, 20.0});
        const double p = h * l.density * kG;
        return question(4,
                        QStringLiteral("Find the pressure due to ") + l.name.toLower() + QStringLiteral(" (density ") +
                            n(l.density) + QStringLiteral(" kg/m\u00B3) at a depth of ") + n(h) +
                            QStringLiteral(" m. (Take g = 10 N/kg.)"),
                        p, QStringLiteral("Pa"),
                        {QStringLiteral("p = h\u03C1g"),
                         QStringLiteral("= ") + n(h) + kTimes + n(l.density) + QStringLiteral(" \u00D7 10 = ") + n(p) +
                             QStringLiteral(" Pa")});
    }
    case 5: {
        const double w = pick(rng, {5.0, 8.0, 10.0, 12.0, 20.0});
        const double u = pick(rng, {1.0, 2.0, 2.5, 3.0, 4.0});
        return question(5,
                        QStringLiteral("A stone weighs ") + n(w) + QStringLiteral(" N in air and ") + n(w - u) +
                            QStringLiteral(" N when fully under water. Find the upthrust on it."),
                        u, QStringLiteral("N"),
                        {QStringLiteral("Upthrust = weight in air \u2212 apparent weight in water"),
                         QStringLiteral("= ") + n(w) + QStringLiteral(" \u2212 ") + n(w - u) + QStringLiteral(" = ") +
                             n(u) + QStringLiteral(" N")});
    }
    case 6: {
        // Drawn by density alone, so glass is asked about as "a metal" too.
        const Substance s = pick(rng, solidsBetween(2000, 12000));
        const double v = pick(rng, {0.0001, 0.0002, 0.0004, 0.0005});
        const double w = s.density * v * kG;
        const double loss = 1000 * v * kG;
        return question(6,
                        QStringLiteral("A metal weighs ") + n(w) + QStringLiteral(" N in air and ") + n(w - loss) +
                            QStringLiteral(" N in water. Find its relative density."),
                        s.density / 1000, {},
                        {QStringLiteral("Upthrust = loss of weight = ") + n(w) + QStringLiteral(" \u2212 ") + n(w - loss) +
                             QStringLiteral(" = ") + n(loss) + QStringLiteral(" N, the weight of an equal volume of water"),
                         QStringLiteral("Relative density = weight in air \u00F7 loss of weight in water = ") + n(w) +
                             kOver + n(loss) + QStringLiteral(" = ") + n(s.density / 1000, 3)});
    }
    case 7: {
        const double f = pick(rng, {0.6, 0.65, 0.75, 0.8, 0.9});
        struct Named { const char16_t* name; double density; };
        const Named l = pick(rng, {Named{u"water", 1000}, Named{u"sea water", 1030}});
        const QString name = QString::fromUtf16(l.name);
        return question(7,
                        QStringLiteral("A block of wood floats in ") + name + QStringLiteral(" (density ") + n(l.density) +
                            QStringLiteral(" kg/m\u00B3) with ") + n(f * 100) +
                            QStringLiteral("% of its volume under the surface. Find the density of the wood."),
                        f * l.density, QStringLiteral("kg/m\u00B3"),
                        {QStringLiteral("A floating body displaces its own weight: \u03C1(wood) \u00D7 V = \u03C1(liquid) "
                                        "\u00D7 (submerged volume)"),
                         QStringLiteral("\u03C1(wood) = ") + n(f, 3) + kTimes + n(l.density) + QStringLiteral(" = ") +
                             n(f * l.density) + QStringLiteral(" kg/m\u00B3")});
    }
    default: {
        const double u = pick(rng, {0.5, 1.0, 2.0, 4.0, 5.0});
        const double v = u / 10000;
        return question(8,
                        QStringLiteral("The upthrust on a body fully under water is ") + n(u) +
                            QStringLiteral(" N. What is the volume of the body, in cm\u00B3? (Density of water 1000 "
                                           "kg/m\u00B3, g = 10 N/kg.)"),
                        1000000 * v, QStringLiteral("cm\u00B3"),
                        {QStringLiteral("Upthrust = \u03C1Vg, so V = upthrust \u00F7 (\u03C1g) = ") + n(u) +
                             QStringLiteral(" \u00F7 (1000 \u00D7 10) = ") + n(v, 6) + QStringLiteral(" m\u00B3"),
                         QStringLiteral("1 m\u00B3 = 1,000,000 cm\u00B3: V = ") + n(1000000 * v) +
                             QStringLiteral(" cm\u00B3")});
    }
    }
}

bool DensityQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.005, 0.005});
}

QString DensityQuestion::answerText() const {
    QString text = n(answer.value_or(0));
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::density
