#include "quillbrook_desktop/screens/tools/heat/heat_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>

namespace qb::heat {

namespace {

const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kMinus = QStringLiteral(" \u2212 ");

} // namespace

QString sig(double x) { return g3Trimmed(x); }

QString joules(double x) {
    if (!std::isfinite(x)) return sig(x);
    const double whole = std::round(x);
    if (std::abs(whole) < 1000) return sig(x);
    return groupedText(whole, 0);
}

std::vector<Stage> heatingCurve(double m, double s, double e) {
    std::vector<Stage> stages;
    const QString mass = sig(m);
    if (s < 0)
        stages.push_back({QStringLiteral("The ice warms to 0 \u00B0C"), s, 0, 2100 * m * -s,
                          QStringLiteral("mc\u0394\u03B8 = ") + mass + QStringLiteral(" \u00D7 2100 \u00D7 ") + sig(-s)});
    stages.push_back({QStringLiteral("The ice melts at 0 \u00B0C"), 0, 0, 336000 * m,
                      QStringLiteral("mL = ") + mass + QStringLiteral(" \u00D7 336,000")});
    stages.push_back({QStringLiteral("The water warms to 100 \u00B0C"), 0, 100, 4200 * m * 100,
                      QStringLiteral("mc\u0394\u03B8 = ") + mass + QStringLiteral(" \u00D7 4200 \u00D7 100")});
    stages.push_back({QStringLiteral("The water boils at 100 \u00B0C"), 100, 100, 2260000 * m,
                      QStringLiteral("mL = ") + mass + QStringLiteral(" \u00D7 2,260,000")});
    if (e > 100)
        stages.push_back({QStringLiteral("The steam warms to ") + sig(e) + QStringLiteral(" \u00B0C"), 100, e, m * 2000 * (e - 100),
                          QStringLiteral("mc\u0394\u03B8 = ") + mass + QStringLiteral(" \u00D7 2000 \u00D7 ") + sig(e - 100)});
    return stages;
}

double totalEnergy(const std::vector<Stage>& stages) {
    double total = 0;
    for (const Stage& s : stages) total += s.energy;
    return total;
}

HeatState stateAfter(const std::vector<Stage>& stages, double q) {
    if (stages.empty()) return {};
    if (!std::isfinite(q)) q = 0;
    for (const Stage& s : stages) {
        if (q > s.energy) {
            q -= s.energy;
            continue;
        }
        const double f = s.energy == 0 ? 1 : std::max(0.0, q / s.energy);
        HeatState state{s.from + (s.to - s.from) * f, {}};
        if (s.from == s.to)
            state.note = QString::number(std::lround(100 * f)) +
                         (s.from == 0 ? QStringLiteral("% melted") : QStringLiteral("% boiled away"));
        return state;
    }
    return {stages.back().to, {}};
}

Changes changesAfter(const std::vector<Stage>& stages, double q) {
    Changes c;
    double r = std::isfinite(q) ? std::max(0.0, q) : 0;
    for (const Stage& s : stages) {
        const double taken = std::min(r, s.energy);
        r -= taken;
        if (s.from != s.to) continue;
        const double f = s.energy == 0 ? 1 : taken / s.energy;
        (s.from == 0 ? c.melted : c.boiled) = f;
    }
    return c;
}

QString Stuff::displayName() const { return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1); }

QString Stuff::label() const { return displayName() + QStringLiteral(" (c = ") + sig(c) + QStringLiteral(" J/kg K)"); }

const std::vector<Stuff>& metals() {
    static const std::vector<Stuff> table{{QStringLiteral("copper"), 400},
                                          {QStringLiteral("aluminium"), 900},
                                          {QStringLiteral("iron"), 460},
                                          {QStringLiteral("brass"), 380},
                                          {QStringLiteral("lead"), 130}};
    return table;
}

std::optional<Stuff> metalNamed(const QString& name) {
    for (const Stuff& s : metals())
        if (s.name == name) return s;
    return std::nullopt;
}

double Mixture::finalTemp() const {
    const double a = blockCapacity(), k = coldCapacity();
    if (a + k <= 0) return waterTemp;
    return (a * metalTemp + k * waterTemp) / (a + k);
}

double Mixture::heatLost() const { return blockCapacity() * (metalTemp - finalTemp()); }

double Mixture::heatGained() const { return coldCapacity() * (finalTemp() - waterTemp); }

QStringList Mixture::working() const {
    const bool withCup = cup > 0;
    const QString a = joules(blockCapacity()), k = joules(coldCapacity());
    const QString t = sig(metalTemp), tw = sig(waterTemp);
    QString second = sig(metalMass) + kTimes + sig(metal.c) + QStringLiteral(" \u00D7 (") + t + QStringLiteral(" \u2212 \u03B8) = ") +
                     sig(waterMass) + QStringLiteral(" \u00D7 4200 \u00D7 (\u03B8 \u2212 ") + tw + u')';
    if (withCup) second += QStringLiteral(" + ") + sig(cup) + QStringLiteral(" \u00D7 400 \u00D7 (\u03B8 \u2212 ") + tw + u')';
    return {QStringLiteral("Heat lost by the ") + metal.name + QStringLiteral(" = heat gained by the water") +
                (withCup ? QStringLiteral(" and the calorimeter") : QString()) + u'.',
            second,
            a + u'(' + t + QStringLiteral(" \u2212 \u03B8) = ") + k + QStringLiteral("(\u03B8 \u2212 ") + tw + u')',
            QStringLiteral("\u03B8 = (") + a + kTimes + t + QStringLiteral(" + ") + k + kTimes + tw + QStringLiteral(") \u00F7 (") + a +
                QStringLiteral(" + ") + k + QStringLiteral(") = ") + sig(finalTemp()) + QStringLiteral(" \u00B0C")};
}

double CurveLayout::x(double energy) const { return 54 + (xR - 54) * (total > 0 ? energy / total : 0); }

double CurveLayout::y(double celsius) const { return (H - 40) - (celsius - tMin) * (H - 64) / (150 - tMin); }

CurveLayout curveLayout(const QSizeF& size, const std::vector<Stage>& stages, double suppliedFraction) {
    CurveLayout l;
    l.W = size.width();
    l.H = size.height();
    l.d = std::min(0.24 * l.W, 150.0);
    l.xR = l.W - l.d - 30;
    // No plot without width or height, and no beaker without a width.
    if (stages.empty() || !(l.xR - 54 > 1) || !(l.H - 64 > 1) || !(l.d > 24)) return l;
    l.drawn = true;
    const double fraction = safeClamp(suppliedFraction, 0, 1);
    l.tMin = std::min(stages.front().from, -30.0);
    l.total = totalEnergy(stages);
    l.supplied = l.total * fraction;
    l.temperature = stateAfter(stages, l.supplied).temperature;
    const double xb = l.W - l.d - 6, yt = 0.3 * l.H;
    l.beaker = QRectF(xb, yt, l.d, 0.5 * l.H);
    const double yb = l.beaker.bottom();
    l.changes = changesAfter(stages, l.supplied);
    const double F = l.changes.melted, B = l.changes.boiled;
    l.water = 0.275 * l.H * (1 - B) * (0.6 + 0.4 * F);
    l.cubes = int(std::ceil(6 * (1 - F) - 1e-9));
    l.cubeWidth = (l.d - 20) / 3 - 6;
    if (l.cubeWidth >= 1)
        for (int k = 0; k < l.cubes; ++k) {
            const int column = k % 3, row = k / 3;
            l.cubeRects.emplace_back(xb + 10 + column * (l.d - 20) / 3, yb - 26 - 24 * row, l.cubeWidth, 20);
        }
    if (B > 0 && B < 1) {
        // The same nine bubbles on every frame.
        SeededRandom rng(7);
        for (int i = 0; i < 9; ++i) {
            const double r1 = rng.nextDouble(), r2 = rng.nextDouble(), r3 = rng.nextDouble();
            l.bubbles.push_back({QPointF(xb + 12 + r1 * (l.d - 24), yb - 6 - r2 * std::max(l.water - 10, 4.0)), 3 + 3 * r3});
        }
    }
    l.steam = B > 0;
    l.flame = fraction > 0 && fraction < 1;
    return l;
}

MixLayout mixLayout(const QSizeF& size, const Mixture& mixture) {
    MixLayout l;
    l.W = size.width();
    l.H = size.height();
    const double a = std::min(0.36 * l.W, 220.0), b = std::min(0.45 * l.H, 220.0);
    if (!(a >= 30) || !(b >= 30)) return l;
    l.drawn = true;
    const double xl = 0.3 * l.W - a / 2, yt = 0.14 * l.H;
    l.beaker = QRectF(xl, yt, a, b);
    const double yb = l.beaker.bottom(), cx = l.beaker.center().x();
    l.waterRect = QRectF(QPointF(xl, yt + 0.25 * b), QPointF(l.beaker.right(), yb));
    l.block = QRectF(cx - 0.15 * a - 0.15 * a, yb - 0.2 * b - 0.11 * b, 0.3 * a, 0.22 * b);
    l.xt = cx + 0.22 * a;
    l.settled = mixture.finalTemp();
    if (!std::isfinite(l.settled)) l.settled = 0;
    l.columnTop = (yb - 16) - (b + 24) * safeClamp(l.settled / 100, 0, 1);
    l.bars = l.H > yb + 150;
    const double lost = mixture.heatLost(), gained = mixture.heatGained();
    const double range = std::max(lost, 1.0);
    auto length = [&](double value) {
        const double v = (l.W - 80) * value / range;
        return std::isfinite(v) ? std::max(0.0, v) : 0.0;
    };
    l.lostLength = length(lost);
    l.gainedLength = length(gained);
    return l;
}

HeatQuestion HeatQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

HeatQuestion HeatQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double m = pick(rng, {0.5, 1.0, 1.5, 2.0, 2.5});
        const double t1 = pick(rng, {15.0, 20.0, 25.0, 30.0});
        const double t2 = pick(rng, {60.0, 70.0, 80.0, 100.0});
        const double q = m * 4200 * (t2 - t1);
        return numericQuestion<HeatQuestion>(
            0,
            QStringLiteral("How much heat is needed to raise the temperature of ") + sig(m) + QStringLiteral(" kg of water from ") +
                sig(t1) + QStringLiteral(" \u00B0C to ") + sig(t2) +
                QStringLiteral(" \u00B0C? (Specific heat capacity of water = 4200 J/kg K.)"),
            {QStringLiteral("Q = mc\u0394\u03B8"),
             QStringLiteral("= ") + sig(m) + QStringLiteral(" \u00D7 4200 \u00D7 (") + sig(t2) + kMinus + sig(t1) + u')',
             QStringLiteral("= ") + joules(q) + QStringLiteral(" J")},
            q, QStringLiteral("J"));
    }
    case 1: {
        const Stuff metal = pick(rng, metals());
        const double m = pick(rng, {0.2, 0.5, 1.0, 2.0});
        const double dt = pick(rng, {10.0, 20.0, 25.0, 40.0});
        const double q = m * metal.c * dt;
        return numericQuestion<HeatQuestion>(
            1,
            QStringLiteral("A ") + sig(m) + QStringLiteral(" kg block of metal absorbs ") + joules(q) +
                QStringLiteral(" J of heat and its temperature rises by ") + sig(dt) +
                QStringLiteral(" K. Find its specific heat capacity."),
            {QStringLiteral("Q = mc\u0394\u03B8, so c = Q \u00F7 (m\u0394\u03B8)"),
             QStringLiteral("= ") + joules(q) + QStringLiteral(" \u00F7 (") + sig(m) + kTimes + sig(dt) + u')',
             QStringLiteral("= ") + joules(metal.c) + QStringLiteral(" J/kg K (it could be ") + metal.name + u')'},
            metal.c, QStringLiteral("J/kg K"));
    }
    case 2: {
        const double m = pick(rng, {0.05, 0.1, 0.2, 0.25, 0.5});
        const bool boiling = rng.nextBool();
        const double latent = boiling ? 2260000 : 336000;
        const double q = m * latent;
        const QString text =
            boiling ? QStringLiteral("How much heat is needed to change ") + sig(m) +
                          QStringLiteral(" kg of water at 100 \u00B0C into steam at 100 \u00B0C? (Specific latent heat of "
                                         "vaporisation = 2,260,000 J/kg.)")
                    : QStringLiteral("How much heat is needed to melt ") + sig(m) +
                          QStringLiteral(" kg of ice at 0 \u00B0C? (Specific latent heat of fusion = 336,000 J/kg.)");
        return numericQuestion<HeatQuestion>(
            2, text,
            {QStringLiteral("At the ") + (boiling ? QStringLiteral("boiling") : QStringLiteral("melting")) +
                 QStringLiteral(" point the temperature does not change: all the heat goes into changing the state."),
             QStringLiteral("Q = mL = ") + sig(m) + kTimes + joules(latent), QStringLiteral("= ") + joules(q) + QStringLiteral(" J")},
            q, QStringLiteral("J"));
    }
    case 3: {
        const double m = pick(rng, {0.1, 0.2, 0.5});
        const double t = pick(rng, {5.0, 10.0, 20.0});
        const double theta = pick(rng, {20.0, 30.0, 40.0});
        const double q1 = 2100 * m * t, q2 = 336000 * m, q3 = m * 4200 * theta;
        return numericQuestion<HeatQuestion>(
            3,
            QStringLiteral("How much heat is needed to change ") + sig(m) + QStringLiteral(" kg of ice at ") + sig(-t) +
                QStringLiteral(" \u00B0C into water at ") + sig(theta) +
                QStringLiteral(" \u00B0C? (Ice: 2100 J/kg K; water: 4200 J/kg K; latent heat of fusion: 336,000 J/kg.)"),
            {QStringLiteral("Warming the ice to 0 \u00B0C: ") + sig(m) + QStringLiteral(" \u00D7 2100 \u00D7 ") + sig(t) +
                 QStringLiteral(" = ") + joules(q1) + QStringLiteral(" J"),
             QStringLiteral("Melting it: ") + sig(m) + QStringLiteral(" \u00D7 336,000 = ") + joules(q2) + QStringLiteral(" J"),
             QStringLiteral("Warming the water to ") + sig(theta) + QStringLiteral(" \u00B0C: ") + sig(m) +
                 QStringLiteral(" \u00D7 4200 \u00D7 ") + sig(theta) + QStringLiteral(" = ") + joules(q3) + QStringLiteral(" J"),
             QStringLiteral("Total: ") + joules(q1) + QStringLiteral(" + ") + joules(q2) + QStringLiteral(" + ") + joules(q3) +
                 QStringLiteral(" = ") + joules(q1 + q2 + q3) + QStringLiteral(" J")},
            q1 + q2 + q3, QStringLiteral("J"));
    }
    case 4: {
        const double p = pick(rng, {1000.0, 1500.0, 2000.0, 2500.0});
        const double m = pick(rng, {0.5, 1.0, 1.5, 2.0});
        const double t1 = pick(rng, {20.0, 25.0, 30.0});
        const double q = m * 4200 * (100 - t1);
        const double t = q / p;
        return numericQuestion<HeatQuestion>(
            4,
            QStringLiteral("An electric kettle rated ") + joules(p) + QStringLiteral(" W heats ") + sig(m) +
                QStringLiteral(" kg of water from ") + sig(t1) +
                QStringLiteral(" \u00B0C to 100 \u00B0C. If no heat is lost, how long does it take? (c = 4200 J/kg K.)"),
            {QStringLiteral("Heat needed: Q = mc\u0394\u03B8 = ") + sig(m) + QStringLiteral(" \u00D7 4200 \u00D7 ") + sig(100 - t1) +
                 QStringLiteral(" = ") + joules(q) + QStringLiteral(" J"),
             QStringLiteral("Energy supplied: Pt = Q, so t = Q \u00F7 P"),
             QStringLiteral("t = ") + joules(q) + QStringLiteral(" \u00F7 ") + joules(p) + QStringLiteral(" = ") + sig(t) +
                 QStringLiteral(" s")},
            t, QStringLiteral("s"));
    }
    default: {
        const Stuff metal = pick(rng, metals());
        const double m = pick(rng, {0.1, 0.2, 0.5});
        const double t = pick(rng, {80.0, 100.0});
        const double mw = pick(rng, {0.2, 0.3, 0.5});
        const double tw = pick(rng, {20.0, 25.0, 30.0});
        const Mixture mix{metal, m, t, mw, tw, 0};
        return numericQuestion<HeatQuestion>(
            5,
            QStringLiteral("A ") + sig(m) + QStringLiteral(" kg ") + metal.name + QStringLiteral(" block at ") + sig(t) +
                QStringLiteral(" \u00B0C is dropped into ") + sig(mw) + QStringLiteral(" kg of water at ") + sig(tw) +
                QStringLiteral(" \u00B0C. Neglecting the container, find the final temperature. (") + metal.displayName() +
                QStringLiteral(": ") + sig(metal.c) + QStringLiteral(" J/kg K; water: 4200 J/kg K.)"),
            mix.working(), mix.finalTemp(), QStringLiteral("\u00B0C"));
    }
    }
}

bool HeatQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.01, 0.05});
}

QString HeatQuestion::answerText() const { return joules(answer.value_or(0)) + u' ' + unit; }

} // namespace qb::heat
