#include "quillbrook_desktop/screens/tools/ecology/ecology_model.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace qb::ecology {

namespace {


std::array<FoodWeb, 2> makeWebs() {
    auto org = [](const char* key, const char* name, int row, double across, bool singular) {
        return Organism{s(key), s(name), row, across, singular};
    };
    auto food = [](const char* consumer, std::initializer_list<const char*> items) {
        QStringList list;
        for (const char* item : items) list << s(item);
        return std::pair<QString, QStringList>{s(consumer), list};
    };
    FoodWeb grassland{
        s("Grassland"),
        {org("Grass", "grass", 0, 0.25, true), org("Maize", "maize", 0, 0.7, true),
         org("Grasshopper", "grasshoppers", 1, 0.1, false), org("Grasscutter", "grasscutters", 1, 0.4, false),
         org("Rat", "rats", 1, 0.64, false), org("Toad", "toads", 2, 0.02, false), org("Lizard", "lizards", 2, 0.26, false),
         org("Weaver bird", "weaver birds", 2, 0.92, false), org("Snake", "snakes", 3, 0.38, false),
         org("Hawk", "hawks", 4, 0.76, false)},
        {food("Grasshopper", {"Grass", "Maize"}), food("Grasscutter", {"Grass", "Maize"}), food("Rat", {"Grass", "Maize"}),
         food("Weaver bird", {"Maize", "Grasshopper"}), food("Toad", {"Grasshopper"}), food("Lizard", {"Grasshopper"}),
         food("Snake", {"Toad", "Lizard", "Rat", "Grasscutter"}), food("Hawk", {"Lizard", "Rat", "Weaver bird", "Snake"})}};
    FoodWeb pond{
        s("Pond"),
        {org("Algae", "algae", 0, 0.3, true), org("Water weed", "water weed", 0, 0.72, true),
         org("Water flea", "water fleas", 1, 0.1, false), org("Tadpole", "tadpoles", 1, 0.45, false),
         org("Snail", "snails", 1, 0.86, false), org("Dragonfly nymph", "dragonfly nymphs", 2, 0.18, false),
         org("Small fish", "small fish", 2, 0.78, false), org("Catfish", "catfish", 3, 0.45, false),
         org("Kingfisher", "kingfishers", 3, 0.92, false), org("Heron", "herons", 4, 0.45, false)},
        {food("Water flea", {"Algae"}), food("Tadpole", {"Algae", "Water weed"}), food("Snail", {"Water weed"}),
         food("Dragonfly nymph", {"Water flea", "Tadpole"}), food("Small fish", {"Water flea"}),
         food("Catfish", {"Tadpole", "Snail", "Dragonfly nymph", "Small fish"}), food("Kingfisher", {"Small fish"}),
         food("Heron", {"Catfish"})}};
    return {grassland, pond};
}

} // namespace

const std::array<FoodWeb, 2>& webs() {
    static const std::array<FoodWeb, 2> all = makeWebs();
    return all;
}

const Organism& FoodWeb::of(const QString& key) const {
    for (const Organism& o : organisms)
        if (o.key == key) return o;
    throw std::out_of_range("no such organism in the web");
}

bool FoodWeb::has(const QString& key) const {
    return std::any_of(organisms.begin(), organisms.end(), [&](const Organism& o) { return o.key == key; });
}

QStringList FoodWeb::food(const QString& key) const {
    for (const auto& [consumer, list] : eats)
        if (consumer == key) return list;
    return {};
}

QStringList FoodWeb::eatenBy(const QString& key) const {
    QStringList eaters;
    for (const Organism& o : organisms)
        if (food(o.key).contains(key)) eaters << o.key;
    return eaters;
}

std::vector<Chain> FoodWeb::chains() const {
    std::vector<Chain> result;
    std::function<void(const Chain&)> walk = [&](const Chain& chain) {
        const QStringList feeders = eatenBy(chain.back());
        if (feeders.isEmpty()) {
            result.push_back(chain);
            return;
        }
        for (const QString& feeder : feeders) walk(Chain(chain) << feeder);
    };
    for (const Organism& o : organisms)
        if (isProducer(o.key)) walk({o.key});
    return result;
}

std::vector<Chain> FoodWeb::chainsThrough(const QString& key) const {
    std::vector<Chain> through;
    for (const Chain& chain : chains())
        if (chain.contains(key)) through.push_back(chain);
    return through;
}

std::vector<int> FoodWeb::levels(const QString& key) const {
    std::vector<int> found;
    for (const Chain& chain : chainsThrough(key)) {
        const int level = int(chain.indexOf(key)) + 1;
        if (std::find(found.begin(), found.end(), level) == found.end()) found.push_back(level);
    }
    std::sort(found.begin(), found.end());
    return found;
}

QString levelName(int level) {
    switch (level) {
    case 1: return s("producer");
    case 2: return s("primary consumer");
    case 3: return s("secondary consumer");
    case 4: return s("tertiary consumer");
    default: return s("quaternary consumer");
    }
}

QString FoodWeb::describe(const QString& key) const {
    const Organism& o = of(key);
    const QString n = cap(o.name);
    if (isProducer(key))
        return n + (o.singular ? s(" is a producer") : s(" are producers")) +
               s(": green plants make their own food by photosynthesis, and every food chain starts with one.");
    bool plants = false, animals = false;
    for (const QString& f : food(key)) (isProducer(f) ? plants : animals) = true;
    const QString diet = plants && animals ? s("omnivores, eating plants and animals")
                         : !plants         ? s("carnivores, eating only animals")
                                           : s("herbivores, eating only plants");
    const std::vector<int> at = levels(key);
    if (at.size() == 1) return n + s(" are ") + levelName(at.front()) + s("s: ") + diet + s(".");
    QStringList digits, shorts;
    for (int level : at) {
        digits << QString::number(level);
        shorts << levelName(level).remove(s(" consumer"));
    }
    const QString last = shorts.takeLast();
    return n + s(" are ") + diet + s(". They feed at trophic levels ") + joinAnd(digits) + s(": ") + shorts.join(s(", ")) +
           s(" or ") + last + s(" consumers, depending on the chain.");
}

QStringList FoodWeb::withoutIt(const QString& key) const {
    const Organism& gone = of(key);
    QStringList sentences;
    for (const QString& f : food(key)) {
        const Organism& prey = of(f);
        QStringList others;
        for (const QString& eater : eatenBy(f))
            if (eater != key) others << of(eater).name;
        const QString pronoun = prey.singular ? s("it") : s("them");
        if (!others.isEmpty())
            sentences << cap(prey.name) + s(" would increase: ") + joinAnd(others) + s(" still eat ") + pronoun +
                             s(", but one of the feeders is gone.");
        else
            sentences << cap(prey.name) + s(" would increase, with nothing else here to eat ") + pronoun + s(".");
    }
    for (const QString& e : eatenBy(key)) {
        const Organism& eater = of(e);
        QStringList others;
        for (const QString& f : food(e))
            if (f != key) others << of(f).name;
        if (!others.isEmpty())
            sentences << cap(eater.name) + s(" would have less food and eat more of their other food (") + joinAnd(others) +
                             s("), which would then decrease.");
        else
            sentences << cap(eater.name) + s(" would decrease or die out: ") + gone.name + s(" ") +
                             (gone.singular ? s("was") : s("were")) + s(" their only food.");
    }
    return sentences;
}

QString kindName(PyramidKind kind) {
    switch (kind) {
    case PyramidKind::numbers: return s("numbers");
    case PyramidKind::biomass: return s("biomass");
    case PyramidKind::energy: return s("energy");
    }
    return {};
}

std::vector<double> PyramidChain::energy(double start, double percent) const {
    std::vector<double> out;
    for (qsizetype i = 0; i < members.size(); ++i) out.push_back(start * std::pow(percent / 100, double(i)));
    return out;
}

std::vector<double> PyramidChain::values(PyramidKind kind, double start, double percent) const {
    switch (kind) {
    case PyramidKind::numbers: return {numbers.begin(), numbers.end()};
    case PyramidKind::biomass: return {biomass.begin(), biomass.end()};
    case PyramidKind::energy: break;
    }
    return energy(start, percent);
}

const std::array<PyramidChain, 3>& pyramidChains() {
    static const std::array<PyramidChain, 3> all{{
        {s("Field"),
         {s("Grass"), s("Grasshoppers"), s("Toads"), s("Snake")},
         {6000, 300, 12, 1},
         {900000, 3000, 600, 300},
         s("Many small producers support fewer, larger consumers: every pyramid is the right way up.")},
        {s("Mango tree"),
         {s("Mango tree"), s("Caterpillars"), s("Birds"), s("Hawk")},
         {1, 3000, 30, 1},
         {600000, 1500, 750, 500},
         s("One tree feeds thousands of caterpillars, so the pyramid of numbers is narrow at the bottom; by mass the tree "
           "outweighs them all, so the pyramid of biomass is the right way up.")},
        {s("Parasites"),
         {s("Grass"), s("Cow"), s("Ticks"), s("Protozoa")},
         {10000, 1, 300, 5000},
         {2000000, 400000, 30, 0.01},
         s("A cow carries hundreds of ticks, and each tick thousands of protozoa: parasites are smaller and more numerous "
           "than their hosts, so the pyramid of numbers widens again at the top. By mass it is still the right way up.")},
    }};
    return all;
}

std::vector<QPointF> Field::scatter(SeededRandom& rng) {
    std::array<QPointF, 6> centres;
    for (QPointF& c : centres) {
        const double x = width * rng.nextDouble();
        c = {x, height * rng.nextDouble()};
    }
    const int n = 500 + int(rng.nextInt(400));
    std::vector<QPointF> plants;
    plants.reserve(std::size_t(n));
    while (int(plants.size()) < n) {
        double x = 0, y = 0;
        if (rng.nextDouble() < 0.55) {
            const QPointF& c = centres[rng.nextInt(6)];
            x = c.x() + 5 * (rng.nextDouble() - 0.5);
            y = c.y() + 4 * (rng.nextDouble() - 0.5);
        } else {
            x = width * rng.nextDouble();
            y = height * rng.nextDouble();
        }
        if (x >= 0 && x < width && y >= 0 && y < height) plants.emplace_back(x, y);
    }
    return plants;
}

Quadrat Field::throwQuadrat(SeededRandom& rng) {
    const double left = 19 * rng.nextDouble();
    return {left, 9 * rng.nextDouble()};
}

int Field::count(const Quadrat& q) const {
    return int(std::count_if(plants.begin(), plants.end(), [&](const QPointF& p) {
        return q.left <= p.x() && p.x() < q.right() && q.top <= p.y() && p.y() < q.bottom();
    }));
}

int Pond::recapture(SeededRandom& rng, int population, int marked, int catchSize) {
    int remaining = population, markedLeft = marked, drawn = 0, found = 0;
    while (drawn < catchSize && remaining > 0) {
        const int r = int(rng.nextInt(std::uint32_t(remaining)));
        if (r < markedLeft) {
            ++found;
            --markedLeft;
        }
        --remaining;
        ++drawn;
    }
    return found;
}

QString count(double x) { return groupedText(x, 2); }

QString joinAnd(const QStringList& items) {
    if (items.size() <= 1) return items.value(0);
    return items.mid(0, items.size() - 1).join(s(", ")) + s(" and ") + items.back();
}

QString cap(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

QString keyOf(const QString& text) { return text.toLower().replace(u' ', u'_'); }

double meanOf(const std::vector<int>& counts) {
    if (counts.empty()) return 0;
    double sum = 0;
    for (int c : counts) sum += c;
    return sum / double(counts.size());
}

double lincoln(int first, int second, int recaught) { return double(first) * second / recaught; }

} // namespace qb::ecology
