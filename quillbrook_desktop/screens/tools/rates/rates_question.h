#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::rates {

// One practice question on rates, energy profiles and equilibria: five
// typed kinds (mean rates from the start and between readings, the doubling
// rule, the gas from calcium carbonate, the reverse activation energy) and
// two multiple-choice kinds (which way an equilibrium moves, collision
// theory). Immutable once made.
struct RateQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;
    // The right option's place in `choices`; 0 for a typed kind.
    int correctIndex = 0;

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static RateQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A question of this kind; any kind outside 0 … 5 makes kind 6.
    static RateQuestion make(int kind, SeededRandom& rng);

    // A typed answer: "−" read as "-", commas dropped, the first number;
    // right within the larger of 0.5 % and 0.01. Never right for a
    // multiple-choice kind.
    bool check(const QString& typed) const;
    // The right option, or the answer to two places with its unit.
    QString answerText() const;
};

} // namespace qb::rates
