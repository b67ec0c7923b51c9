#pragma once

#include <QString>

#include <array>
#include <optional>

namespace qb::farm {

// A text written in the source as UTF-8.
inline QString s(const char* text) { return QString::fromUtf8(text); }

struct Feedstuff {
    QString id;
    QString name;
    double protein = 0;  // crude protein, %
};
const std::array<Feedstuff, 8>& feedstuffs();

struct Crop {
    QString id;
    QString name;
    double rows = 0;    // cm between rows
    double within = 0;  // cm between stands in a row
    int seeds = 1;      // seeds a stand
};
const std::array<Crop, 6>& crops();

struct Fertiliser {
    QString id;
    QString name;
    QString nutrient;  // "N", "P₂O₅" or "K₂O"
    double percent = 0;
};
const std::array<Fertiliser, 6>& fertilisers();

// A Pearson square: the parts of each feed are the differences across its
// diagonals. It can be made only when low < target < high.
struct Pearson {
    Feedstuff low;
    Feedstuff high;
    double target = 18;
    double batch = 100;

    bool possible() const { return low.protein < target && target < high.protein; }
    double highParts() const { return target - low.protein; }
    double lowParts() const { return high.protein - target; }
    double totalParts() const { return lowParts() + highParts(); }
    double highKg() const { return batch * highParts() / totalParts(); }
    double lowKg() const { return batch * lowParts() / totalParts(); }
    // The crude protein of the mix: the target again.
    double check() const { return (lowKg() * low.protein + highKg() * high.protein) / batch; }
};

struct Population {
    double standArea = 0;  // m²
    double stands = 0;     // unrounded
    double plants = 0;     // unrounded
};
Population plantPopulation(double hectares, double rowsCm, double withinCm, int seeds);

struct FertiliserNeed {
    double perHectare = 0;  // kg a hectare
    double total = 0;       // kg
    double bags = 0;        // 50-kg bags, not rounded up
};
FertiliserNeed fertiliserNeed(double rate, const Fertiliser& fertiliser, double hectares);

struct GrossMargin {
    double revenue = 0;
    double margin = 0;  // negative for a loss
};
GrossMargin grossMargin(double costs, double bags, double price);

// The class of a soil on the textural triangle, by its rules in order.
QString textureClass(double sand, double silt, double clay);
// How a soil of that class behaves: one of four sentences.
QString textureNotes(const QString& className);

// The tool's numbers: grouped in threes, `places` decimals at most,
// trailing zeros dropped, no "−0".
QString fixedText(double value, int places = 2);
// Naira with the sign after "₦" ("₦−70,000").
QString naira(double value, int places = 2);

} // namespace qb::farm
