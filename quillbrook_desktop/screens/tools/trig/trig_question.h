#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::trig {

// One trigonometry practice question of ten kinds: a side (0) and an angle
// (1) of a right-angled triangle, a tower's height (2), a boat's distance
// from a cliff (3), the sine rule (4), the cosine rule for a side (5) and for
// the largest angle (6), a triangle's area (7), a ratio in another quadrant
// (8) and an exact value (9). Every trigonometric value is first taken from
// four-figure tables, and the answer is worked from those values.
struct TrigQuestion : PracticeQuestion {
    static constexpr int kKinds = 10;

    QString shown{};       // the answer as shown after "Right: " and "Answer: "
    double tolerance = 0;  // the largest difference that still counts as right

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static TrigQuestion random(SeededRandom& rng, std::optional<int> previous);
    // The question of this kind (outside 0 … 9: kind 9), drawn in the order
    // the kind lists its numbers.
    static TrigQuestion make(int kind, SeededRandom& rng);
    // The larger of 0.15 % of the answer and 0.06.
    static double lengthTolerance(double answer);

    // The typed value: "−" read as "-" and commas dropped; a whole-text
    // fraction is its quotient (none over 0), else the first number in the
    // text. Right when within the tolerance of the answer.
    bool check(const QString& typed) const;
    // The typed value as check reads it; none when there is none.
    static std::optional<double> read(const QString& typed);
    QString answerText() const { return shown; }
};

} // namespace qb::trig
