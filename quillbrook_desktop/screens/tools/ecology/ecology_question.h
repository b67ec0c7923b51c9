#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::ecology {

// A numeric question on food chains, energy flow or sampling, of seven kinds:
// 0 chains through an organism, 1 the trophic level in a chain, 2 the
// energy that reaches a level, 3 the percentage passed on, 4 capture and
// recapture, 5 a weed population from quadrats, 6 a density.
struct EcoQuestion : PracticeQuestion {
    static constexpr int kinds = 7;

    std::optional<int> web{};   // kind 0: the index of the web drawn beside it
    double tolerance = 0.01;

    static EcoQuestion random(SeededRandom& rng, std::optional<int> previous);
    static EcoQuestion make(int kind, SeededRandom& rng);
    // The first number in the text (commas dropped, "−" read as a minus)
    // within the larger of the tolerance and 0.5 % of the answer.
    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::ecology
