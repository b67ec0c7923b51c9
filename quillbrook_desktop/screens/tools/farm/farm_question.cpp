#include "quillbrook_desktop/screens/tools/farm/farm_question.h"

#include "quillbrook_desktop/screens/tools/farm/farm_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qb::farm {

namespace {

QString f(double v, int places = 2) { return fixedText(v, places); }
double oneDecimal(double v) { return std::round(v * 10) / 10; }

FarmQuestion feedKind(SeededRandom& rng) {
    const auto& feeds = feedstuffs();
    const Feedstuff& low = feeds[std::size_t(pick(rng, {0, 1, 2}))];
    const Feedstuff& high = feeds[std::size_t(pick(rng, {5, 6, 7}))];
    const double target = pick(rng, {14.0, 16.0, 18.0, 20.0, 22.0});
    const double batch = pick(rng, {100.0, 200.0, 500.0});
    const Pearson sq{low, high, target, batch};
    const QString highName = high.name.toLower(), lowName = low.name.toLower();
    return numericQuestion<FarmQuestion>(
        0,
        s("Using the Pearson square, how many kg of ") + highName + s(" (") + f(high.protein) +
            s("% crude protein) are needed with ") + lowName + s(" (") + f(low.protein) + s("%) to make ") + f(batch) +
            s(" kg of feed with ") + f(target) + s("% crude protein?"),
        {s("Parts of ") + highName + s(" = ") + f(target) + s(" − ") + f(low.protein) + s(" = ") + f(sq.highParts()) +
             s("; parts of ") + lowName + s(" = ") + f(high.protein) + s(" − ") + f(target) + s(" = ") + f(sq.lowParts()) +
             s("; total ") + f(sq.totalParts()),
         high.name + s(" = ") + f(sq.highParts()) + s(" ÷ ") + f(sq.totalParts()) + s(" × ") + f(batch) + s(" = ") +
             f(sq.highKg(), 1) + s(" kg")},
        oneDecimal(sq.highKg()), s("kg"));
}

FarmQuestion populationKind(SeededRandom& rng) {
    const Crop& crop = pick(rng, crops());
    const double area = pick(rng, {1.0, 2.0, 0.5});
    const Population p = plantPopulation(area, crop.rows, crop.within, crop.seeds);
    return numericQuestion<FarmQuestion>(
        1,
        crop.name + s(" is planted at ") + f(crop.rows) + s(" cm × ") + f(crop.within) + s(" cm, ") +
            QString::number(crop.seeds) + s(" ") + (crop.seeds == 1 ? s("seed") : s("seeds")) + s(" a stand, on ") + f(area) +
            s(" ha. What is the plant population?"),
        {s("Area of one stand = ") + f(crop.rows / 100) + s(" m × ") + f(crop.within / 100) + s(" m = ") + f(p.standArea, 4) +
             s(" m²"),
         s("Stands = ") + f(area * 10000) + s(" m² ÷ ") + f(p.standArea, 4) + s(" = ") + f(p.stands, 0) + s("; × ") +
             QString::number(crop.seeds) + s(" = ") + f(p.plants, 1) + s(" plants")},
        p.plants, s("plants"));
}

FarmQuestion fertiliserKind(SeededRandom& rng) {
    const Fertiliser& fert = pick(rng, fertilisers());
    const double rate = pick(rng, {30.0, 46.0, 60.0, 90.0});
    const double area = pick(rng, {1.0, 2.0, 5.0});
    const FertiliserNeed need = fertiliserNeed(rate, fert, area);
    const QString name = fert.name.toLower();
    return numericQuestion<FarmQuestion>(
        2,
        s("A farmer needs ") + f(rate) + s(" kg of ") + fert.nutrient + s(" a hectare on ") + f(area) +
            s(" ha. How many kg of ") + name + s(" (") + f(fert.percent) + s("% ") + fert.nutrient + s(") are needed?"),
        {f(fert.percent) + s(" kg of ") + fert.nutrient + s(" in every 100 kg of ") + name + s(": for ") + f(rate) + s(" kg, ") +
             f(rate) + s(" × 100 ÷ ") + f(fert.percent) + s(" = ") + f(need.perHectare, 1) + s(" kg a hectare"),
         s("× ") + f(area) + s(" ha = ") + f(need.total, 1) + s(" kg")},
        oneDecimal(need.total), s("kg"));
}

FarmQuestion soilKind(SeededRandom& rng) {
    struct Soil {
        double sand, silt, clay;
    };
    const Soil soil = pick(rng, {Soil{85, 10, 5}, Soil{40, 40, 20}, Soil{20, 20, 60}, Soil{65, 25, 10}, Soil{15, 70, 15},
                                 Soil{30, 35, 35}});
    const QString cls = textureClass(soil.sand, soil.silt, soil.clay);
    QStringList others{s("Sand"), s("Loam"), s("Clay"), s("Sandy loam"), s("Silt loam"), s("Clay loam")};
    others.removeAll(cls);
    rng.shuffle(others);
    QStringList options{cls};
    options << others.mid(0, 3);
    FarmQuestion q;
    q.kind = 3;
    q.text = s("A soil has ") + f(soil.sand) + s("% sand, ") + f(soil.silt) + s("% silt and ") + f(soil.clay) +
             s("% clay. Use the textural triangle to name its class.");
    q.working = {s("Find ") + f(soil.clay) + s("% clay, ") + f(soil.silt) + s("% silt and ") + f(soil.sand) +
                     s("% sand on the triangle: the point falls in \"") + cls + s("\"."),
                 textureNotes(cls)};
    q.choices = shuffledChoices(rng, options);
    q.correct = cls;
    return q;
}

FarmQuestion marginKind(SeededRandom& rng) {
    const double costs = pick(rng, {150000.0, 230000.0, 310000.0});
    const double bags = pick(rng, {40.0, 60.0, 80.0});
    const double price = pick(rng, {6000.0, 7500.0, 9000.0});
    const GrossMargin g = grossMargin(costs, bags, price);
    return numericQuestion<FarmQuestion>(
        4,
        s("A maize farmer spent ₦") + f(costs) + s(" on seed, fertiliser, labour and other variable costs, and sold ") +
            f(bags) + s(" bags at ₦") + f(price) + s(" a bag. What is the gross margin in naira?"),
        {s("Revenue = ") + f(bags) + s(" × ₦") + f(price) + s(" = ₦") + f(g.revenue),
         s("Gross margin = revenue − variable costs = ₦") + f(g.revenue) + s(" − ₦") + f(costs) + s(" = ₦") +
             f(g.margin, 1)},
        g.margin, s("naira"));
}

} // namespace

std::optional<double> readFarmAnswer(const QString& typed) {
    // A loss is often written "−₦70,000": the sign before the naira sign
    // belongs to the number, so the sign is moved onto it.
    static const QRegularExpression signedNaira(QStringLiteral("([-\u2212])₦"));
    return readTypedAnswer(QString(typed).replace(signedNaira, QStringLiteral("\\1")));
}

FarmQuestion FarmQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

FarmQuestion FarmQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return feedKind(rng);
    case 1: return populationKind(rng);
    case 2: return fertiliserKind(rng);
    case 3: return soilKind(rng);
    default: return marginKind(rng);
    }
}

bool FarmQuestion::check(const QString& typed) const {
    if (isChoice()) return choiceCheck(typed, correct);
    const auto value = readFarmAnswer(typed);
    if (!value || !answer) return false;
    return std::abs(*value - *answer) <= std::max(0.01 * std::abs(*answer), 0.051);
}

QString FarmQuestion::answerText() const {
    if (isChoice() || !answer) return correct;
    QString text = fixedText(*answer, 1);
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::farm
