#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QString>

#include <utility>
#include <vector>

namespace qb {

// The metre bridge practical: an unknown resistor X against a resistance box
// R on a 100 cm wire; the jockey at l cm from the end next to R balances the
// galvanometer at 100 R / (R + X).
namespace bridge {
// The unknown resistors the practical hands out.
inline constexpr double kUnknowns[] = {2.2, 3.3, 4.7, 5.6, 6.8, 8.2, 10.0, 12.0};
// The jockey is balanced strictly within this many cm of the balance point.
inline constexpr double kWithin = 0.15;
// The needle's full deflection, in radians.
inline constexpr double kNeedleStop = 0.85;

double balancePoint(double box, double x);
// X from a reading (R, l): R (100 − l) / l.
double readingX(double box, double jockey);
// The jockey moved by `by` cm, landing on a whole number of tenths.
double stepJockey(double jockey, double by);
// The needle's lean from upright for a jockey `offBalance` cm past the
// balance point: −0.08 rad per cm, stopped at ±0.85.
double needleAngle(double offBalance);
} // namespace bridge

// The bridge's state in the circuit lab: kept across mode switches.
class BridgeState {
public:
    using Reading = std::pair<double, double>;  // (R Ω, l cm)

    // Draws the first X with `rng`.
    explicit BridgeState(SeededRandom& rng);

    double x() const { return x_; }
    double box = 5;      // R, whole ohms 1 to 15
    double jockey = 50;  // l, cm, 0 to 100 in tenths
    bool revealed = false;
    const std::vector<Reading>& readings() const { return readings_; }

    double balance() const { return bridge::balancePoint(box, x_); }
    bool balanced() const;
    // Whether a reading at the current R is already recorded.
    bool recorded() const;
    // Far from the middle: the balance point below 30 cm or above 70 cm.
    bool farFromMiddle() const;
    double mean() const;

    // Adds (R, l) when balanced and R is not yet recorded.
    void record();
    // A different X, the readings emptied and X hidden; R and l stay.
    void anotherResistor(SeededRandom& rng);
    // The jockey on the balance point, rounded to a tenth of a cm.
    void toBalance();
    void setJockey(double l);

    // The texts the column and the lab show.
    QString balanceLine() const;       // "Balanced: …" or "Not balanced: … towards the R/X end."
    QString galvanometerText() const;  // the lab reading "galvanometer"
    QString balanceAtText() const;     // "47.2 cm"
    QString readingsText() const;      // the lab reading "readings"
    QString xText() const;             // the lab reading "x_true"
    QString meanLine() const;          // "Mean X = … Ω" (and the prompt for more)
    QString revealLine() const;        // "X is … Ω. Your mean is … % off."
    // The far-from-the-middle advice and the already-recorded note.
    static QString farText();
    static QString recordedText();

private:
    QString towards() const;

    double x_;
    std::vector<Reading> readings_;
};

} // namespace qb
