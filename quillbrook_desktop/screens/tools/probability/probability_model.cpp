#include "quillbrook_desktop/screens/tools/probability/probability_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cstdlib>

namespace qb::probability {

QString experimentKey(Experiment e) {
    switch (e) {
    case Experiment::Coin: return QStringLiteral("coin");
    case Experiment::Die: return QStringLiteral("die");
    case Experiment::TwoDice: return QStringLiteral("two_dice");
    case Experiment::Bag: return QStringLiteral("bag");
    }
    return {};
}

std::optional<Experiment> experimentFromKey(const QString& key) {
    for (Experiment e : kExperiments)
        if (experimentKey(e) == key) return e;
    return std::nullopt;
}

QString experimentLabel(Experiment e) {
    switch (e) {
    case Experiment::Coin: return QStringLiteral("Toss a coin");
    case Experiment::Die: return QStringLiteral("Throw a die");
    case Experiment::TwoDice: return QStringLiteral("Two dice: the sum");
    case Experiment::Bag: return QStringLiteral("Pick from a bag (3 red, 5 blue, 2 green)");
    }
    return {};
}

QStringList outcomes(Experiment e) {
    switch (e) {
    case Experiment::Coin: return {QStringLiteral("Head"), QStringLiteral("Tail")};
    case Experiment::Die: return {"1", "2", "3", "4", "5", "6"};
    case Experiment::TwoDice: {
        QStringList sums;
        for (int s = 2; s <= 12; ++s) sums << QString::number(s);
        return sums;
    }
    case Experiment::Bag: return {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")};
    }
    return {};
}

QList<Frac> chances(Experiment e) {
    switch (e) {
    case Experiment::Coin: return {Frac(1, 2), Frac(1, 2)};
    case Experiment::Die: return QList<Frac>(6, Frac(1, 6));
    case Experiment::TwoDice: {
        QList<Frac> list;
        for (int s = 2; s <= 12; ++s) list << Frac(6 - std::abs(s - 7), 36);
        return list;
    }
    case Experiment::Bag: return {Frac(3, 10), Frac(1, 2), Frac(1, 5)};
    }
    return {};
}

int trial(Experiment e, SeededRandom& rng) {
    switch (e) {
    case Experiment::Coin: return int(rng.nextInt(2));
    case Experiment::Die: return int(rng.nextInt(6));
    case Experiment::TwoDice: {
        const int a = int(rng.nextInt(6));
        return a + int(rng.nextInt(6));
    }
    case Experiment::Bag: {
        const int u = int(rng.nextInt(10));
        return u < 3 ? 0 : (u > 7 ? 2 : 1);
    }
    }
    return 0;
}

namespace {
int colourIndex(int i) { return i == 0 ? 0 : 1; }
} // namespace

Frac Bag::first(int i) const {
    const int t = total();
    return t > 0 ? Frac(counts[colourIndex(i)], t) : Frac(0);
}

Frac Bag::second(int i, int j) const {
    const int t = total();
    if (replaced) return t > 0 ? Frac(counts[colourIndex(j)], t) : Frac(0);
    const int left = t - 1;
    if (left <= 0) return Frac(0);
    const int n = counts[colourIndex(j)] - (colourIndex(i) == colourIndex(j) ? 1 : 0);
    return Frac(std::max(n, 0), left);
}

Frac Bag::both(int i, int j) const { return first(i) * second(i, j); }

QString Bag::pathText(int i, int j) const {
    return first(i).toString() + QStringLiteral(" × ") + second(i, j).toString() + QStringLiteral(" = ") +
           both(i, j).toString();
}

QString colourName(int colour) { return colour == 0 ? QStringLiteral("red") : QStringLiteral("blue"); }

QString eventKey(int event) {
    switch (event) {
    case 1: return QStringLiteral("same_colour");
    case 2: return QStringLiteral("one_of_each");
    case 3: return QStringLiteral("at_least_one_red");
    default: return QStringLiteral("both_red");
    }
}

QString eventLabel(int event) {
    switch (event) {
    case 1: return QStringLiteral("both the same colour");
    case 2: return QStringLiteral("one of each colour");
    case 3: return QStringLiteral("at least one red");
    default: return QStringLiteral("both red");
    }
}

std::optional<int> eventFromKey(const QString& key) {
    for (int e = 0; e < kEvents; ++e)
        if (eventKey(e) == key) return e;
    return std::nullopt;
}

bool pathInEvent(int event, int i, int j) {
    switch (event) {
    case 1: return i == j;
    case 2: return i != j;
    case 3: return !(i == 1 && j == 1);
    default: return i == 0 && j == 0;
    }
}

bool firstBranchInEvent(int event, int i) { return pathInEvent(event, i, 0) || pathInEvent(event, i, 1); }

Frac eventChance(int event, const Bag& bag) {
    switch (event) {
    case 1: return bag.both(0, 0) + bag.both(1, 1);
    case 2: return bag.both(0, 1) + bag.both(1, 0);
    case 3: return Frac(1) - bag.both(1, 1);
    default: return bag.both(0, 0);
    }
}

QString relativeFrequencyText(std::int64_t count, std::int64_t trials) {
    if (trials <= 0) return QStringLiteral("—");
    return placesText(double(count) / double(trials), 3);
}

QString probabilityText(const Frac& chance) {
    return chance.toString() + QStringLiteral(" = ") +
           placesText(double(chance.numerator()) / double(chance.denominator()), 3);
}

TrialRun::TrialRun(Experiment e) : experiment_(e), counts_(outcomes(e).size(), 0) {}

std::int64_t TrialRun::trials() const {
    std::int64_t sum = 0;
    for (std::int64_t c : counts_) sum += c;
    return sum;
}

void TrialRun::start(std::int64_t n) {
    if (n <= 0) return;
    pending_ += n;
    batch_ = std::max<std::int64_t>(1, (pending_ + 39) / 40);
}

bool TrialRun::step(SeededRandom& rng) {
    if (pending_ <= 0) return false;
    const std::int64_t run = std::min(pending_, batch_);
    for (std::int64_t k = 0; k < run; ++k) ++counts_[trial(experiment_, rng)];
    pending_ -= run;
    return true;
}

void TrialRun::clear() { counts_ = QList<std::int64_t>(outcomes(experiment_).size(), 0); }

void TrialRun::choose(Experiment e) {
    experiment_ = e;
    pending_ = 0;
    clear();
}

} // namespace qb::probability
