#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::farm {

// A farm exercise of five kinds: 0 a feed mix by the Pearson square, 1 a
// plant population, 2 a fertiliser quantity, 3 a soil's textural class
// (multiple choice), 4 a gross margin. Two lines of working each.
struct FarmQuestion : PracticeQuestion {
    static constexpr int kinds = 5;

    static FarmQuestion random(SeededRandom& rng, std::optional<int> previous);
    static FarmQuestion make(int kind, SeededRandom& rng);
    // The soil kind: the right option. Otherwise the first number (commas
    // dropped, "−" read as a minus, a sign just before "₦" taken as the
    // number's) within max(1 % of the answer, 0.051).
    bool check(const QString& typed) const;
    QString answerText() const;
};

// The number a farm answer reads, as check does; none without digits.
std::optional<double> readFarmAnswer(const QString& typed);

} // namespace qb::farm
