#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/frac.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace qb::probability {

// The four chance experiments, in the order of the experiment list.
enum class Experiment { Coin, Die, TwoDice, Bag };

inline constexpr std::array<Experiment, 4> kExperiments{Experiment::Coin, Experiment::Die, Experiment::TwoDice,
                                                        Experiment::Bag};

// The name the lab uses ("coin", "die", "two_dice", "bag").
QString experimentKey(Experiment e);
std::optional<Experiment> experimentFromKey(const QString& key);
// The text of the experiment list.
QString experimentLabel(Experiment e);
// The outcomes' texts, in order.
QStringList outcomes(Experiment e);
// The exact chance of each outcome, in the same order; they add up to 1.
QList<Frac> chances(Experiment e);
// The index of the outcome of one random trial. Two dice draw twice.
int trial(Experiment e, SeededRandom& rng);

// Two picks from a bag of red (colour 0) and blue (colour 1) balls, the first
// put back before the second or not.
struct Bag {
    std::array<int, 2> counts{3, 5};
    bool replaced = false;

    int total() const { return counts[0] + counts[1]; }
    // The chance of colour i on the first pick; 0 for an empty bag.
    Frac first(int i) const;
    // The chance of colour j on the second pick when i came first; 0 when
    // nothing is left to pick.
    Frac second(int i, int j) const;
    // The chance of i then j.
    Frac both(int i, int j) const;
    // "first × second = both" of the path i then j.
    QString pathText(int i, int j) const;
};

QString colourName(int colour); // "red", "blue"

// The events of the tree, in order.
inline constexpr int kEvents = 4;
QString eventKey(int event);   // "both_red", "same_colour", "one_of_each", "at_least_one_red"
QString eventLabel(int event); // "both red", "both the same colour", …
std::optional<int> eventFromKey(const QString& key);
// Whether the path i then j belongs to the event.
bool pathInEvent(int event, int i, int j);
// Whether the first branch of colour i leads to a path of the event.
bool firstBranchInEvent(int event, int i);
// The exact chance of the event for the bag (events outside 0 … 3: event 0).
Frac eventChance(int event, const Bag& bag);

// The relative frequency c ÷ t at three decimals, "—" when t is 0.
QString relativeFrequencyText(std::int64_t count, std::int64_t trials);
// The chance as "n/d = 0.ddd".
QString probabilityText(const Frac& chance);

// A run of trials played out over the ticks of an animation: each tick runs
// at most one batch, so any run of 40 or more trials takes about 40 ticks.
class TrialRun {
public:
    explicit TrialRun(Experiment e = Experiment::Coin);

    Experiment experiment() const { return experiment_; }
    const QList<std::int64_t>& counts() const { return counts_; }
    std::int64_t trials() const;
    std::int64_t pending() const { return pending_; }
    std::int64_t batch() const { return batch_; }

    // Asks for n more trials; the batch becomes ⌈pending ÷ 40⌉, at least 1.
    void start(std::int64_t n);
    // One tick: runs min(pending, batch) trials. False, running nothing, when
    // nothing is pending (the driver then stops).
    bool step(SeededRandom& rng);
    // Fresh zero counts; what is pending goes on into them.
    void clear();
    // Another experiment: fresh zero counts and nothing pending.
    void choose(Experiment e);

private:
    Experiment experiment_;
    QList<std::int64_t> counts_;
    std::int64_t pending_ = 0;
    std::int64_t batch_ = 1;
};

} // namespace qb::probability
