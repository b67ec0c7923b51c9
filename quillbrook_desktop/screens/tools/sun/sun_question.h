#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::sun {

// One earth-and-sun practice question of seven kinds: the midday sun's
// altitude on a key date (0, typed), where the sun is overhead (1), the
// season that begins (2), an eclipse (3), a fact of the earth's movements
// (4), a latitude from the midday sun (5, typed) and the hours of daylight
// (6, typed). Every typed answer is a multiple of 0.5.
struct SunQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;

    static SunQuestion random(SeededRandom& rng, std::optional<int> previous);
    // The question of this kind (outside 0 … 6: kind 6), drawn in the order
    // the kind lists its values.
    static SunQuestion make(int kind, SeededRandom& rng);

    // The right choice, or the answer in plainFixed with "°" joined or a
    // spaced unit (12 hours).
    QString answerText() const;
    // A choice: exactly the right one. Typed: commas dropped, the first
    // unsigned number in the text, within 0.051 of the answer.
    bool check(const QString& typed) const;
};

} // namespace qb::sun
