#include "quillbrook_desktop/screens/tools/ecology/ecology_question.h"

#include "quillbrook_desktop/screens/tools/ecology/ecology_model.h"

#include <algorithm>
#include <cmath>

namespace qb::ecology {

namespace {

QString num(int n) { return QString::number(n); }

EcoQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit, double tolerance = 0.01) {
    auto q = numericQuestion<EcoQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
    q.tolerance = tolerance;
    return q;
}

QString digitsJoined(const std::vector<int>& counts, const QString& glue) {
    QStringList digits;
    for (int c : counts) digits << num(c);
    return glue.isEmpty() ? joinAnd(digits) : digits.join(glue);
}

EcoQuestion chainsKind(SeededRandom& rng) {
    const int w = int(rng.nextInt(2));
    const FoodWeb& web = webs()[std::size_t(w)];
    const Organism& o = pick(rng, web.organisms);
    const std::vector<Chain> through = web.chainsThrough(o.key);
    const int n = int(through.size());
    QStringList working{s("Follow every path from a producer up to a top consumer that passes through ") + o.name + s(":")};
    for (const Chain& chain : through) working << chain.join(s(" → "));
    working << s("That makes ") + num(n) + s(" food ") + (n == 1 ? s("chain") : s("chains")) + s(".");
    auto q = numeric(0, s("In the ") + web.name.toLower() + s(" food web drawn here, how many food chains include ") + o.name +
                            s("?"),
                     working, n, {});
    q.web = w;
    return q;
}

EcoQuestion levelKind(SeededRandom& rng) {
    const FoodWeb& web = webs()[rng.nextInt(2)];
    std::vector<Chain> longer;
    for (const Chain& chain : web.chains())
        if (chain.size() >= 4) longer.push_back(chain);
    const Chain& chain = pick(rng, longer);
    const int b = int(rng.nextInt(std::uint32_t(chain.size() - 1)));
    const Organism& o = web.of(chain[b + 1]);
    const Organism& producer = web.of(chain.front());
    const QString step = b == 0 ? s("eat the producer") : s("come ") + num(b + 1) + s(" steps up");
    return numeric(1,
                   s("In the food chain ") + chain.join(s(" → ")) + s(", at which trophic level do ") + o.name + s(" feed?"),
                   {s("Count from the producer, ") + producer.name + s(", at trophic level 1."),
                    cap(o.name) + s(" ") + step + s(": trophic level ") + num(b + 2) + s(", ") + levelName(b + 2) + s("s.")},
                   b + 2, {});
}

EcoQuestion energyKind(SeededRandom& rng) {
    const double e = pick(rng, {10000.0, 20000.0, 50000.0, 100000.0});
    const double p = pick(rng, {10.0, 20.0});
    const int t = int(rng.nextInt(3));
    const QString word = t == 0 ? s("primary") : t == 1 ? s("secondary") : s("tertiary");
    const QString factor = count(p / 100);
    QStringList working{s("Each step passes on ") + count(p) + s("%, that is × ") + factor + s(".")};
    double v = e;
    for (int j = 1; j <= t + 1; ++j) {
        const double next = e * std::pow(p / 100, j);
        working << levelName(j + 1) + s("s: ") + count(v) + s(" × ") + factor + s(" = ") + count(next) + s(" kJ");
        v = next;
    }
    return numeric(2,
                   s("The producers in a food chain hold ") + count(e) + s(" kJ of energy. If ") + count(p) +
                       s("% is passed on at each step, how much energy reaches the ") + word + s(" consumers?"),
                   working, v, s("kJ"));
}

EcoQuestion percentKind(SeededRandom& rng) {
    const double e = pick(rng, {20000.0, 25000.0, 40000.0, 50000.0, 80000.0});
    const double p = pick(rng, {5.0, 8.0, 10.0, 12.0, 15.0, 20.0});
    const double taken = e * p / 100;
    return numeric(3,
                   s("The grass in a field fixes ") + count(e) + s(" kJ of energy, and the grasshoppers feeding on it take in ") +
                       count(taken) + s(" kJ. What percentage of the energy is passed on?"),
                   {s("Percentage passed on = energy taken in ÷ energy available × 100"),
                    s("= ") + count(taken) + s(" ÷ ") + count(e) + s(" × 100 = ") + count(p) + s("%")},
                   p, s("%"));
}

EcoQuestion recaptureKind(SeededRandom& rng) {
    const int f = pick(rng, {20, 25, 30, 40, 50, 60});
    const int sc = pick(rng, {30, 40, 45, 50, 60});
    const int m = pick(rng, {4, 5, 6, 8, 10, 12});
    const QString fish = pick(rng, {s("tilapia"), s("catfish")});
    const double e = lincoln(f, sc, m);
    const double answer = std::floor(e + 0.5);
    QString line = s("= ") + num(f) + s(" × ") + num(sc) + s(" ÷ ") + num(m) + s(" = ") + count(e);
    if (e != std::floor(e)) line += s(", about ") + count(answer);
    return numeric(4,
                   s("In a pond, ") + num(f) + s(" ") + fish + s(" were caught, marked and released. A week later ") + num(sc) +
                       s(" were caught, of which ") + num(m) + s(" were marked. Estimate the number of ") + fish +
                       s(" in the pond."),
                   {s("Lincoln index: population = first catch × second catch ÷ marked fish recaught"), line}, answer, {}, 0.6);
}

EcoQuestion quadratKind(SeededRandom& rng) {
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) counts.push_back(int(rng.nextInt(9)));
    const double area = pick(rng, {100.0, 200.0, 250.0, 400.0, 500.0});
    const double mean = meanOf(counts);
    const double estimate = mean * area;
    return numeric(5,
                   s("Five 1 m² quadrats thrown at random in a ") + count(area) + s(" m² field held ") +
                       digitsJoined(counts, {}) + s(" plants of a weed. Estimate the number of these weeds in the field."),
                   {s("Mean per quadrat = (") + digitsJoined(counts, s(" + ")) + s(") ÷ 5 = ") + count(mean) +
                        s(" plants per m²"),
                    s("Estimate = mean × area = ") + count(mean) + s(" × ") + count(area) + s(" = ") + count(estimate)},
                   estimate, {});
}

EcoQuestion densityKind(SeededRandom& rng) {
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) counts.push_back(1 + int(rng.nextInt(8)));
    const double mean = meanOf(counts);
    const double density = mean / 0.25;
    return numeric(6,
                   s("Four quadrats, each 50 cm by 50 cm, held ") + digitsJoined(counts, {}) +
                       s(" grasshoppers. What is the density of grasshoppers per square metre?"),
                   {s("Each quadrat is 0.5 m × 0.5 m = 0.25 m²"),
                    s("Mean per quadrat = (") + digitsJoined(counts, s(" + ")) + s(") ÷ 4 = ") + count(mean),
                    s("Density = ") + count(mean) + s(" ÷ 0.25 = ") + count(density) + s(" per m²")},
                   density, s("per m²"));
}

} // namespace

EcoQuestion EcoQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

EcoQuestion EcoQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return chainsKind(rng);
    case 1: return levelKind(rng);
    case 2: return energyKind(rng);
    case 3: return percentKind(rng);
    case 4: return recaptureKind(rng);
    case 5: return quadratKind(rng);
    default: return densityKind(rng);
    }
}

bool EcoQuestion::check(const QString& typed) const {
    const auto value = readTypedAnswer(typed);
    if (!value || !answer) return false;
    return std::abs(*value - *answer) <= std::max(tolerance, 0.005 * std::abs(*answer));
}

QString EcoQuestion::answerText() const {
    const QString n = count(answer.value_or(0));
    if (unit.isEmpty()) return n;
    if (unit == QStringLiteral("%")) return n + unit;
    return n + u' ' + unit;
}

} // namespace qb::ecology
