#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::globe {

// One latitude and longitude practice question of eight kinds: a distance
// along a parallel (0) and along a meridian (1), a parallel's radius (2),
// nautical miles along a parallel (3), the local time at Q (4), Q's
// longitude from its time (5), the distance over the North Pole (6) and a
// flight's time along a parallel (7). `answer` is exact; the shown text is
// rounded as the question asks.
struct EarthQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;

    QString shown{};                 // after "Right: " and "Answer: "
    std::optional<QChar> letter{};   // 'E' or 'W' when the answer must name its side
    std::optional<double> tolerance{};  // kinds 4, 5 and 7; else the default

    static EarthQuestion random(SeededRandom& rng, std::optional<int> previous);
    // The question of this kind (outside 0 … 7: kind 7), drawn in the order
    // the kind lists its values.
    static EarthQuestion make(int kind, SeededRandom& rng);

    // The allowed difference: the kind's own, else max(0.5 % of |answer|, 0.6).
    double allowed() const;
    // Commas dropped, the first unsigned number in the text within the
    // allowed difference, and, when the answer names a side, that side's
    // compass word (E or EAST, W or WEST, any case, alone or joined to the
    // number) there and the other's not.
    bool check(const QString& typed) const;
    QString answerText() const { return shown; }
};

} // namespace qb::globe
