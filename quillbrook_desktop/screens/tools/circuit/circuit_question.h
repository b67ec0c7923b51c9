#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/circuit/network.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qb {

// What the practice panel draws for a question: a circuit (with "?" where a
// value is asked), or, without a network, a balanced metre bridge.
struct QuestionFigure {
    std::optional<Network> network{};
    QStringList labels{};                   // one per resistor: "4 Ω"
    QString emfLabel{};                     // "12 V" or "?"
    std::optional<QString> internalLabel{}; // none: no internal resistance drawn
    std::optional<QString> ammeterLabel{};
    std::optional<QString> voltmeterLabel{};
    std::optional<double> standard{};       // bridge: R, Ω
    std::optional<double> balanceAt{};      // bridge: l, cm
};

// How close a typed answer is.
enum class Verdict { Right, Close, Wrong };

QString verdictName(Verdict verdict);  // "right", "close", "wrong"

// The circuit lab's examination questions: ten kinds, each with its working,
// a figure (or formulas) and a three-way judgement of typed answers. The
// common fields (kind, text with no-break spaces before units, answer, unit,
// working as "label: text") are the PracticeQuestion's.
struct CircuitQuestion : PracticeQuestion {
    static constexpr int kKinds = 10;

    QString statement{};                              // as built, ordinary spaces
    std::vector<std::pair<QString, QString>> steps{}; // the working, (label, text)
    std::optional<QuestionFigure> figure{};
    QStringList formulas{};

    // A kind other than `previous` (any with none), then make.
    static CircuitQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    // A question of this kind; a kind outside 0 to 8 makes kind 9.
    static CircuitQuestion make(int kind, SeededRandom& rng);

    // The answer as shown: naira for a cost, else sig3, a space and the unit.
    QString answerText() const;
    // The verdict on a typed text; none when it holds no number.
    std::optional<Verdict> verdict(const QString& typed) const;

    // The number typed: ","s and "₦"s dropped; a leading fraction a/b (none
    // for b = 0), else the first plain number. Only "-" is a sign.
    static std::optional<double> parse(const QString& typed);
    // Right within max(1 % of |answer|, 0.005), close within 5 %.
    static Verdict judge(double value, double answer);
};

// An amount of naira: grouped whole naira, or two places when not whole
// (₦3,000; ₦337.50).
QString money(double amount);
// Resistances as words: "4 Ω", "3 Ω and 6 Ω", "2 Ω, 3 Ω and 6 Ω".
QString ohmsList(const std::vector<double>& values);
// U+00A0 in place of the space between a digit and a unit.
QString unitSpaces(const QString& text);

// The finite lists the generator picks from, open so a test can walk them.
namespace circuit_lists {
extern const std::vector<std::vector<double>> kSeriesSets;    // kind 0
extern const std::vector<double> kSeriesCurrents;
extern const std::vector<std::vector<double>> kParallelSets;  // kind 1
extern const std::vector<std::vector<double>> kPairs;         // kind 2
extern const std::vector<double> kSeriesResistors;
extern const std::vector<double> kInternals;
extern const std::vector<double> kMixedCurrents;
extern const std::vector<std::vector<double>> kPowerPairs;    // kind 5
extern const std::vector<double> kPowerCurrents;
extern const std::vector<double> kCellLoads;                  // kinds 3, 4, 9: R
extern const std::vector<double> kCellInternals;              // kinds 3, 4, 9: r
extern const std::vector<double> kRetryCurrents;              // kind 4: I
// Whether the values passes a kind's filter.
bool seriesCurrentFits(double total, double current);             // kind 0
bool mixedCurrentFits(double total, double current);              // kind 2
bool powerCurrentFits(double total, double current);              // kind 5
bool halfVolt(double emf);                                        // kind 4
} // namespace circuit_lists

} // namespace qb
