#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/frac.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook_desktop/screens/tools/probability/probability_model.h"

#include <QString>

#include <optional>

namespace qb::probability {

// One practice question on chance whose answer is an exact fraction: the sum
// of two dice, both red with replacement, one of each colour and at least one
// red without, exactly one of two people passing, a number from 1 to N, and a
// coin with a die. Immutable once made.
struct ProbQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;

    Frac exact{0};
    // The bag of kinds 1 to 3, drawn as a tree under the working.
    std::optional<Bag> bag{};

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static ProbQuestion random(SeededRandom& rng, std::optional<int> previous);
    // The question of this kind (outside 0 … 6: kind 6).
    static ProbQuestion make(int kind, SeededRandom& rng);

    // The tree's event for the bag: 0 for kind 1, 2 for kind 2, 3 for kind 3.
    int treeEvent() const;

    // The typed fraction, decimal or percentage (Frac::parse) less than
    // 0.0005 from the answer; unreadable text is not right.
    bool check(const QString& typed) const;
    // The exact answer, "n" or "n/d".
    QString answerText() const { return exact.toString(); }
};

bool isPrime(int n);

} // namespace qb::probability
