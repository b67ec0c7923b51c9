#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::government {

// A multiple-choice question of eight kinds: 0 a stage by its description,
// 1 the stage that comes next, 2 the two-thirds to pass a bill again, 3 a
// check of one arm on another, 4 a feature of a system, 5 one constituency
// under a majority system, 6 the electoral quota, 7 the spread a winner
// needs. Four choices, shuffled by the last draw; `correct` is the answer.
struct GovQuestion : PracticeQuestion {
    static constexpr int kinds = 8;

    static GovQuestion random(SeededRandom& rng, std::optional<int> previous);
    static GovQuestion make(int kind, SeededRandom& rng);

    const QString& answer() const { return correct; }
};

} // namespace qb::government
