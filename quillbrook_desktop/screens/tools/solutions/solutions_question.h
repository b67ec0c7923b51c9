#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::solutions {

// One practice calculation on solutions: concentration from a mass, the mass
// needed, concentration from g/dm³, dilution both ways, moles in a volume,
// and the pH of hydrochloric acid, sodium hydroxide and sulphuric acid.
// Every question has a typed numeric answer. Immutable once made.
struct SolutionQuestion : PracticeQuestion {
    static constexpr int kKinds = 9;

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static SolutionQuestion random(SeededRandom& rng, std::optional<int> previous);
    // The question of this kind (outside 0 … 8: kind 8). Every kind draws a
    // solute first, then its own values in order.
    static SolutionQuestion make(int kind, SeededRandom& rng);

    // The typed number ("," dropped, "−" a minus, the first number) within
    // 1 % of the answer, or within 0.05 for a pH.
    bool check(const QString& typed) const;
    // threeFigures of the answer and its unit, or a pH at two places.
    QString answerText() const;
};

} // namespace qb::solutions
