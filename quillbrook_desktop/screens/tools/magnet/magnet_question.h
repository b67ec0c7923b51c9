#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace qb::magnet {

// One practice question: transformers (0-3), the force on a wire (4, 5),
// transmission (6), Fleming's left-hand rule (7, a choice) and theory (8, a
// choice). Numeric answers are right within the larger of 0.5 % and 0.005.
struct MagnetQuestion : PracticeQuestion {
    static constexpr int kKinds = 9;
    // The right option's place in `choices`; 0 for a numeric question.
    int correctIndex = 0;

    static MagnetQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Any kind other than 0..7 makes a theory question (kind 8).
    static MagnetQuestion make(int kind, SeededRandom& rng);
    // The options, listed right one first, in an order shuffled as an index
    // list; with the right one's new place.
    static std::pair<QStringList, int> shuffle(SeededRandom& rng, const QStringList& options);

    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::magnet
