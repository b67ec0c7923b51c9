#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::forces {

// A generated forces question: eleven kinds, 0 to 9 numeric and 10 multiple
// choice. Numbers come from fixed lists, drawn with the tool's generator in
// a fixed order.
struct ForceQuestion : PracticeQuestion {
    static constexpr int kKinds = 11;
    static constexpr int kChoiceKind = 10;

    // A question of a kind drawn uniformly, never `previous`.
    static ForceQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    // A question of this kind (0 to 10).
    static ForceQuestion make(int kind, SeededRandom& rng);

    // Whether the text answers it: the option itself for the choice kind;
    // otherwise the first unsigned number in the text (commas dropped)
    // within max(1 % of the answer, 0.011).
    bool check(const QString& given) const;
    // The correct option, or the answer at two places and its unit.
    QString answerText() const;
};

// The number a learner typed as this tool reads it: commas dropped, the
// first "\d*\.?\d+"; no sign is read.
std::optional<double> readForceAnswer(const QString& typed);

} // namespace qb::forces
