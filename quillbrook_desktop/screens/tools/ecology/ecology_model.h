#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace qb::ecology {

// A text written in the source as UTF-8.
inline QString s(const char* text) { return QString::fromUtf8(text); }

// One organism of a food web.
struct Organism {
    QString key;       // its label, capitalised ("Weaver bird"); the web refers to it by this
    QString name;      // lower case, inside sentences ("weaver birds", "grass")
    int row = 0;       // the drawing's row, 0 at the bottom
    double across = 0; // 0 at the left of the drawing, 1 at the right
    bool singular = false;  // "is"/"it"/"was" rather than "are"/"them"/"were"
};

using Chain = QStringList;  // keys from a producer up to a top consumer

// A food web: its organisms in order and who eats whom. An organism that
// eats nothing here is a producer.
struct FoodWeb {
    QString name;
    std::vector<Organism> organisms;
    std::vector<std::pair<QString, QStringList>> eats;  // consumer → its food, in order

    const Organism& of(const QString& key) const;
    bool has(const QString& key) const;
    QStringList food(const QString& key) const;
    QStringList eatenBy(const QString& key) const;
    bool isProducer(const QString& key) const { return food(key).isEmpty(); }
    // Every chain, depth first from each producer in organism order.
    std::vector<Chain> chains() const;
    std::vector<Chain> chainsThrough(const QString& key) const;
    // The distinct trophic levels (1 = producer) at which it feeds, ascending.
    std::vector<int> levels(const QString& key) const;
    QString describe(const QString& key) const;
    QStringList withoutIt(const QString& key) const;
};

// The two webs: Grassland (0) and Pond (1).
const std::array<FoodWeb, 2>& webs();

// "producer", "primary consumer" … "quaternary consumer" for level 1 … 5+.
QString levelName(int level);

enum class PyramidKind { numbers, biomass, energy };
QString kindName(PyramidKind kind);  // "numbers", "biomass", "energy"

struct PyramidChain {
    QString name;
    QStringList members;          // producer first
    std::array<double, 4> numbers{};
    std::array<double, 4> biomass{};  // grams
    QString note;

    // start × (percent ÷ 100)^i at level i (0 at the producers).
    std::vector<double> energy(double start, double percent) const;
    // The values a pyramid of this kind shows.
    std::vector<double> values(PyramidKind kind, double start, double percent) const;
};

const std::array<PyramidChain, 3>& pyramidChains();

// The 20 m by 10 m field; plant positions in metres, y down from the top.
struct Quadrat {
    double left = 0;
    double top = 0;
    double right() const { return left + 1; }
    double bottom() const { return top + 1; }
};

struct Field {
    static constexpr double width = 20;
    static constexpr double height = 10;
    std::vector<QPointF> plants;

    static Field make(SeededRandom& rng) { return {scatter(rng)}; }
    // 500 to 899 plants, about 55 % of them in six patches.
    static std::vector<QPointF> scatter(SeededRandom& rng);
    static Quadrat throwQuadrat(SeededRandom& rng);
    int count(const Quadrat& q) const;
};

// The pond: its true number of fish, 120 to 400.
struct Pond {
    int size = 200;

    static Pond make(SeededRandom& rng) { return {120 + int(rng.nextInt(281))}; }
    // Marked fish in a second catch drawn one at a time without replacement.
    static int recapture(SeededRandom& rng, int population, int marked, int catchSize);
};

// The tool's number text: grouped in threes, at most two decimals, trailing
// zeros dropped (12.5, 10,000, 0.01).
QString count(double x);
// "a", "a and b", "a, b and c".
QString joinAnd(const QStringList& items);
// The first character in upper case.
QString cap(const QString& text);
// Lower case, blanks as "_": the lab's option values ("weaver_bird").
QString keyOf(const QString& text);

// Sampling arithmetic: the mean of the counts, and the Lincoln index.
double meanOf(const std::vector<int>& counts);
double lincoln(int first, int second, int recaught);

} // namespace qb::ecology
