#include "quillbrook_desktop/screens/tools/gas/gas_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::gas {

namespace {

const QString kTimes = QStringLiteral(" \u00D7 ");

} // namespace

QString lawKey(GasLaw law) {
    switch (law) {
    case GasLaw::boyle: return QStringLiteral("boyle");
    case GasLaw::charles: return QStringLiteral("charles");
    case GasLaw::pressure: return QStringLiteral("pressure");
    case GasLaw::general: return QStringLiteral("general");
    }
    return {};
}

QString lawLabel(GasLaw law) {
    switch (law) {
    case GasLaw::boyle: return QStringLiteral("Boyle's law");
    case GasLaw::charles: return QStringLiteral("Charles's law");
    case GasLaw::pressure: return QStringLiteral("The pressure law");
    case GasLaw::general: return QStringLiteral("The general gas law");
    }
    return {};
}

QString lawRule(GasLaw law) {
    switch (law) {
    case GasLaw::boyle: return QStringLiteral("Temperature held: P \u00D7 V stays the same, so halving the volume doubles the pressure.");
    case GasLaw::charles:
        return QStringLiteral("Pressure held: V \u00F7 T stays the same (T in kelvin), so the volume grows in step with the "
                              "absolute temperature.");
    case GasLaw::pressure:
        return QStringLiteral("Volume held: P \u00F7 T stays the same (T in kelvin): heat a closed can and the pressure rises.");
    case GasLaw::general: return QStringLiteral("Nothing held: PV \u00F7 T stays the same for a fixed mass of gas.");
    }
    return {};
}

std::optional<GasLaw> lawOfKey(const QString& key) {
    for (GasLaw law : kLaws)
        if (lawKey(law) == key) return law;
    return std::nullopt;
}

Gas Gas::from(double volume, double temperature) {
    return {0.3333333333333333 * temperature / volume, volume, temperature};
}

Gas gasOf(GasLaw law, double volume, double temperature) {
    if (law == GasLaw::charles) return {100, 0.3333333333333333 * temperature / 100, temperature};
    return Gas::from(volume, temperature);
}

QString lawLine(GasLaw law, const Gas& g) {
    const QString p = g3Trimmed(g.pressure), v = g3Trimmed(g.volume), t = g3Trimmed(g.temperature);
    switch (law) {
    case GasLaw::boyle:
        return QStringLiteral("P \u00D7 V = ") + p + kTimes + v + QStringLiteral(" = ") + g3Trimmed(g.pressure * g.volume) +
               QStringLiteral(", the same at every volume.");
    case GasLaw::charles:
        return QStringLiteral("V \u00F7 T = ") + v + QStringLiteral(" \u00F7 ") + t + QStringLiteral(" = ") +
               placesText(g.volume / g.temperature, 5) + QStringLiteral(", the same at every temperature.");
    case GasLaw::pressure:
        return QStringLiteral("P \u00F7 T = ") + p + QStringLiteral(" \u00F7 ") + t + QStringLiteral(" = ") +
               placesText(g.pressure / g.temperature, 4) + QStringLiteral(", the same at every temperature.");
    case GasLaw::general:
        return QStringLiteral("PV \u00F7 T = ") + p + kTimes + v + QStringLiteral(" \u00F7 ") + t + QStringLiteral(" = ") +
               placesText(g.pressure * g.volume / g.temperature, 4) + QStringLiteral(", the same however you change them.");
    }
    return {};
}

QString constantText(GasLaw law, const Gas& g) {
    switch (law) {
    case GasLaw::boyle: return QStringLiteral("P \u00D7 V = ") + g3Trimmed(g.pressure * g.volume);
    case GasLaw::charles: return QStringLiteral("V \u00F7 T = ") + placesText(g.volume / g.temperature, 5);
    case GasLaw::pressure: return QStringLiteral("P \u00F7 T = ") + placesText(g.pressure / g.temperature, 4);
    case GasLaw::general: return QStringLiteral("PV \u00F7 T = ") + placesText(g.pressure * g.volume / g.temperature, 4);
    }
    return {};
}

std::vector<Particle> startingParticles() {
    SeededRandom rng(3);
    std::vector<Particle> particles;
    particles.reserve(40);
    for (int i = 0; i < 40; ++i) {
        const double r1 = rng.nextDouble(), r2 = rng.nextDouble(), r3 = rng.nextDouble();
        const double phi = 2 * std::numbers::pi * r1;
        particles.push_back({QPointF(r2, r3), QPointF(std::cos(phi), std::sin(phi))});
    }
    return particles;
}

double particleSpeed(double temperature) { return 0.35 * std::sqrt(std::max(0.0, temperature) / 300); }

void stepParticles(std::vector<Particle>& particles, double dt, double temperature) {
    const double s = particleSpeed(temperature);
    for (Particle& particle : particles) {
        QPointF p = particle.p + particle.u * (s * dt);
        QPointF u = particle.u;
        if (p.x() < 0 || p.x() > 1) {
            p.setX(std::clamp(p.x(), 0.0, 1.0));
            u.setX(-u.x());
        }
        if (p.y() < 0 || p.y() > 1) {
            p.setY(std::clamp(p.y(), 0.0, 1.0));
            u.setY(-u.y());
        }
        particle = {p, u};
    }
}

std::vector<QPointF> tileParticles() {
    SeededRandom rng(4);
    std::vector<QPointF> points;
    for (int i = 0; i < 14; ++i) {
        const double r1 = rng.nextDouble(), r2 = rng.nextDouble();
        points.emplace_back(r1, r2);
    }
    return points;
}

GasLayout gasLayout(const QSizeF& size, const Gas& gas) {
    GasLayout l;
    l.W = size.width();
    l.H = size.height();
    l.xc = 0.5 * l.W - 40;
    l.yb = 40 + std::min(0.38 * l.H, 170.0);
    l.xp = 20 + (l.xc - 20) * safeClamp(gas.volume / 2.2, 0.12, 1);
    l.drawn = l.xp - 32 > 0 && l.yb - 52 > 0;
    l.warmth = safeClamp((gas.temperature - 150) / 450, 0, 1);
    l.gauge = QPointF(80, l.yb + 100);
    l.needle = (0.75 + 1.5 * safeClamp(gas.pressure / 400, 0, 1)) * std::numbers::pi;
    l.xg = 0.5 * l.W + 40;
    l.yg = l.H - 40;
    l.xe = l.W - 16;
    l.graph = l.drawn && l.xe - l.xg > 1 && l.yg - 30 > 1;
    return l;
}

GasGraph gasGraph(GasLaw law, const Gas& g) {
    GasGraph graph;
    const std::vector<double> volumes{0.5, 1, 1.5, 2}, pressures{100, 200, 300, 400}, kelvins{100, 200, 300, 400, 500, 600};
    switch (law) {
    case GasLaw::boyle:
        graph = {QStringLiteral("V (dm\u00B3)"), QStringLiteral("P (kPa)"), 2.2, 400, volumes, pressures, {}, {g.volume, g.pressure},
                 QStringLiteral("P \u00D7 V stays the same: a curve")};
        // V = 0.3 to 2.2 in steps of 0.02, counted so the steps do not drift.
        for (int i = 0; i <= 95; ++i) {
            const double v = 0.3 + 0.02 * i;
            graph.line.emplace_back(v, g.temperature / (3 * v));
        }
        break;
    case GasLaw::charles:
        graph = {QStringLiteral("T (K)"), QStringLiteral("V (dm\u00B3)"), 650, 2.2, kelvins, volumes,
                 {QPointF(0, 0), QPointF(650, 650 / (3 * g.pressure))}, {g.temperature, g.volume},
                 QStringLiteral("V against T is a straight line through 0 K")};
        break;
    case GasLaw::pressure:
    case GasLaw::general:
        graph = {QStringLiteral("T (K)"), QStringLiteral("P (kPa)"), 650, 400, kelvins, pressures,
                 {QPointF(0, 0), QPointF(650, 650 / (3 * g.volume))}, {g.temperature, g.pressure},
                 QStringLiteral("P against T: a straight line through 0 K")};
        break;
    }
    return graph;
}

GasQuestion GasQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

GasQuestion GasQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double p1 = pick(rng, {100.0, 120.0, 150.0, 200.0});
        const double v1 = pick(rng, {2.0, 3.0, 4.0, 6.0});
        const double v2 = pick(rng, {1.0, 1.5, 2.5, 5.0, 8.0});
        const double p2 = p1 * v1 / v2;
        return numericQuestion<GasQuestion>(
            0,
            QStringLiteral("A gas occupies ") + g3Trimmed(v1) + QStringLiteral(" dm\u00B3 at ") + g3Trimmed(p1) +
                QStringLiteral(" kPa. At the same temperature, what is its pressure when the volume is ") + g3Trimmed(v2) +
                QStringLiteral(" dm\u00B3?"),
            {QStringLiteral("Boyle's law: P_{1}V_{1} = P_{2}V_{2} at constant temperature."),
             QStringLiteral("P_{2} = P_{1}V_{1} \u00F7 V_{2} = ") + g3Trimmed(p1) + kTimes + g3Trimmed(v1) + QStringLiteral(" \u00F7 ") + g3Trimmed(v2),
             QStringLiteral("= ") + g3Trimmed(p2) + QStringLiteral(" kPa")},
            p2, QStringLiteral("kPa"));
    }
    case 1: {
        const double c1 = pick(rng, {27.0, 17.0, 7.0, 47.0});
        const double c2 = pick(rng, {127.0, 77.0, 227.0, -73.0});
        const double v1 = pick(rng, {150.0, 200.0, 300.0, 600.0});
        const double t1 = c1 + 273, t2 = c2 + 273;
        const double v2 = v1 * t2 / t1;
        return numericQuestion<GasQuestion>(
            1,
            QStringLiteral("A gas has a volume of ") + g3Trimmed(v1) + QStringLiteral(" cm\u00B3 at ") + g3Trimmed(c1) +
                QStringLiteral(" \u00B0C. At constant pressure, what is its volume at ") + g3Trimmed(c2) + QStringLiteral(" \u00B0C?"),
            {QStringLiteral("Temperatures in kelvin: T_{1} = ") + g3Trimmed(c1) + QStringLiteral(" + 273 = ") + g3Trimmed(t1) +
                 QStringLiteral(" K; T_{2} = ") + g3Trimmed(c2) + QStringLiteral(" + 273 = ") + g3Trimmed(t2) + QStringLiteral(" K."),
             QStringLiteral("Charles's law: V_{1} \u00F7 T_{1} = V_{2} \u00F7 T_{2}, so V_{2} = V_{1}T_{2} \u00F7 T_{1}"),
             QStringLiteral("= ") + g3Trimmed(v1) + kTimes + g3Trimmed(t2) + QStringLiteral(" \u00F7 ") + g3Trimmed(t1) + QStringLiteral(" = ") + g3Trimmed(v2) +
                 QStringLiteral(" cm\u00B3")},
            v2, QStringLiteral("cm\u00B3"));
    }
    case 2: {
        const double c1 = pick(rng, {27.0, 7.0, 17.0});
        const double p1 = pick(rng, {100.0, 150.0, 200.0});
        const double k = pick(rng, {1.5, 2.0, 1.2, 2.5});
        const double t1 = c1 + 273, p2 = p1 * k, t2 = t1 * k;
        const double c2 = t2 - 273;
        return numericQuestion<GasQuestion>(
            2,
            QStringLiteral("A closed can of gas at ") + g3Trimmed(c1) + QStringLiteral(" \u00B0C has a pressure of ") + g3Trimmed(p1) +
                QStringLiteral(" kPa. To what temperature, in \u00B0C, must it be heated for the pressure to reach ") + g3Trimmed(p2) +
                QStringLiteral(" kPa?"),
            {QStringLiteral("T_{1} = ") + g3Trimmed(c1) + QStringLiteral(" + 273 = ") + g3Trimmed(t1) + QStringLiteral(" K."),
             QStringLiteral("The pressure law: P_{1} \u00F7 T_{1} = P_{2} \u00F7 T_{2}, so T_{2} = T_{1}P_{2} \u00F7 P_{1} = ") + g3Trimmed(t1) +
                 kTimes + g3Trimmed(p2) + QStringLiteral(" \u00F7 ") + g3Trimmed(p1) + QStringLiteral(" = ") + g3Trimmed(t2) + QStringLiteral(" K"),
             QStringLiteral("In \u00B0C: ") + g3Trimmed(t2) + QStringLiteral(" \u2212 273 = ") + g3Trimmed(c2) + QStringLiteral(" \u00B0C")},
            c2, QStringLiteral("\u00B0C"));
    }
    case 3: {
        const double p1 = pick(rng, {100.0, 120.0, 150.0});
        const double v1 = pick(rng, {200.0, 300.0, 400.0});
        const double c1 = pick(rng, {27.0, 17.0, 7.0});
        const double p2 = pick(rng, {200.0, 240.0, 75.0, 60.0});
        const double c2 = pick(rng, {127.0, 77.0, 57.0});
        const double t1 = c1 + 273, t2 = c2 + 273;
        const double v2 = p1 * v1 * t2 / (t1 * p2);
        return numericQuestion<GasQuestion>(
            3,
            QStringLiteral("A gas occupies ") + g3Trimmed(v1) + QStringLiteral(" cm\u00B3 at ") + g3Trimmed(c1) + QStringLiteral(" \u00B0C and ") +
                g3Trimmed(p1) + QStringLiteral(" kPa. What volume does it occupy at ") + g3Trimmed(c2) + QStringLiteral(" \u00B0C and ") + g3Trimmed(p2) +
                QStringLiteral(" kPa?"),
            {QStringLiteral("In kelvin: T_{1} = ") + g3Trimmed(t1) + QStringLiteral(" K, T_{2} = ") + g3Trimmed(t2) + QStringLiteral(" K."),
             QStringLiteral("P_{1}V_{1} \u00F7 T_{1} = P_{2}V_{2} \u00F7 T_{2}, so V_{2} = P_{1}V_{1}T_{2} \u00F7 (T_{1}P_{2})"),
             QStringLiteral("= ") + g3Trimmed(p1) + kTimes + g3Trimmed(v1) + kTimes + g3Trimmed(t2) + QStringLiteral(" \u00F7 (") + g3Trimmed(t1) + kTimes + g3Trimmed(p2) +
                 QStringLiteral(") = ") + g3Trimmed(v2) + QStringLiteral(" cm\u00B3")},
            v2, QStringLiteral("cm\u00B3"));
    }
    default: {
        if (rng.nextBool()) {
            const double c = pick(rng, {-273.0, -73.0, 0.0, 27.0, 100.0, 227.0});
            QStringList working{QStringLiteral("T (K) = \u03B8 (\u00B0C) + 273 = ") + g3Trimmed(c) + QStringLiteral(" + 273 = ") + g3Trimmed(c + 273) +
                                QStringLiteral(" K")};
            if (c == -273)
                working << QStringLiteral("Absolute zero: the lowest temperature there is, where the particles would have no "
                                          "energy of motion.");
            return numericQuestion<GasQuestion>(4, QStringLiteral("Express ") + g3Trimmed(c) + QStringLiteral(" \u00B0C in kelvin."),
                                                working, c + 273, QStringLiteral("K"));
        }
        const double t = pick(rng, {0.0, 173.0, 273.0, 300.0, 373.0, 500.0});
        return numericQuestion<GasQuestion>(
            4, QStringLiteral("Express ") + g3Trimmed(t) + QStringLiteral(" K in degrees Celsius."),
            {QStringLiteral("\u03B8 (\u00B0C) = T (K) \u2212 273 = ") + g3Trimmed(t) + QStringLiteral(" \u2212 273 = ") + g3Trimmed(t - 273) +
             QStringLiteral(" \u00B0C")},
            t - 273, QStringLiteral("\u00B0C"));
    }
    }
}

bool GasQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.01, 0.05});
}

QString GasQuestion::answerText() const { return g3Trimmed(answer.value_or(0)) + u' ' + unit; }

} // namespace qb::gas
