#pragma once

#include "quillbrook/core/seeded_random.h"

#include <cstdint>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qb::titration {

// Every burette volume here (readings, titres, the end point, the volume run
// in, averages) is a whole number of hundredths of a cm³: 2345 is 23.45 cm³.

enum class Indicator { methylOrange, phenolphthalein };

struct IndicatorLook {
    QString label;
    std::uint32_t before;  // the flask before the end point
    std::uint32_t at;      // at it (and the flash where A lands)
    std::uint32_t past;    // past it
    QString change;  // "yellow to orange"
};
const IndicatorLook& look(Indicator indicator);

// One acid-base titration the lab can set: A (the acid) in the burette,
// 25.0 cm³ portions of B in the flask.
struct Reaction {
    QString acid;
    double acidMass;
    QString base;
    double baseMass;  // of the anhydrous carbonate for the washing soda
    int acidMoles;
    int baseMoles;
    QString equation;
    Indicator indicator;
    bool hydrated;  // B is washing soda and the mass concentration given is A's
};
const std::vector<Reaction>& reactions();

// One step of the worked calculation, with its own answer box.
struct CalcStep {
    QString title;
    double answer;  // exact, not cut to figures
    QString unit;   // empty for none
    std::vector<std::pair<QString, QString>> working;  // (label, text)
    bool whole = false;  // the answer is a whole number (x of the washing soda)

    // Whether the typed text is right; none when it is not a number.
    std::optional<bool> check(const QString& typed) const;
    // The answer as the working shows it: the whole number for a whole
    // step, else three figures and the unit.
    QString answerText() const;
};

// One experiment; the true titre is exactly `endPoint`.
struct Titration {
    static constexpr int kPipette = 2500;
    static constexpr int kWaters = 10;

    int reactionIndex = 0;
    double given = 0;  // g dm⁻³, three figures: of B, or of A when hydrated
    int endPoint = 2500;

    const Reaction& reaction() const;

    // Draws, in this order: the reaction (6), the end point (151 steps of
    // 0.05 cm³ from 20.00), the molarity of the solution whose mass is given.
    static Titration random(SeededRandom& rng);

    // The washing soda's g dm⁻³ of Na₂CO₃·10H₂O that makes endPoint the titre.
    double hydratedMassConc() const;
    static QString pipetteText() { return QStringLiteral("25.0"); }
    QString question() const;
    // The worked calculation at titre T (hundredths): three steps, four for
    // the washing soda; each step from the previous step's exact value. No
    // steps for a titre of zero or below: the sums divide by it.
    std::vector<CalcStep> steps(int titre) const;

    // A molar mass as the working writes it: "40", "36.5".
    static QString molarMassText(double x);
};

// The agreeing accurate titres and their mean to the nearest hundredth.
struct Concordance {
    int average;
    std::vector<int> used;
};
// The largest group of titres within 0.20 cm³ of each other (the tighter on
// a tie of size, the earlier on a full tie); none without two that agree.
std::optional<Concordance> concordant(const std::vector<int>& titres);

// A typed number: trimmed, "−" read as "-", commas and spaces dropped, then
// the whole text must be a plain decimal; none otherwise.
std::optional<double> parseNumber(const QString& text);
// parseNumber × 100 to the nearest whole hundredth (halves away from zero).
std::optional<int> parseReading(const QString& text);

// A volume with exactly two decimals, "−" before a negative one: "0.05".
QString cm3(long long v);

// How close an average titre is to the true end point.
QString accuracyNote(int average, int endPoint);

// How the reading r is read off the scale: on a line or halfway between two.
QString readingSteps(int reading);

} // namespace qb::titration
