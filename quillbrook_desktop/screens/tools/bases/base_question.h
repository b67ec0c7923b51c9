#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::bases {

// One practice question of the number bases tool, of eight kinds: 0 to base
// ten, 1 from base ten, 2 addition and 3 subtraction in a base, 4 find the
// base, 5 evaluate modulo n, 6 solve a congruence, 7 days of the week.
struct BaseQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;

    QString expected;         // the answer as the tool writes it
    std::optional<int> base;  // the base the answer is written in (kinds 1 to 3)

    // A kind other than `previous`, then a question of it.
    static BaseQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static BaseQuestion make(int kind, SeededRandom& rng);

    // Whether the typed text is the answer: spaces and a written base at the
    // end ignored; answers in a base may carry leading zeros and either case,
    // the others must match as text.
    bool check(const QString& typed) const;
    // The answer with its base as a lowered group (10101_{2}).
    QString answerText() const;
};

} // namespace qb::bases
