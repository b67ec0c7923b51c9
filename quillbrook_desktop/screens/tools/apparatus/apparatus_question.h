#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::apparatus {

// One multiple-choice practice question on the laboratory, of eight kinds:
// 0 the apparatus for a use, 1 the use of an apparatus, 2 a burette
// subtraction, 3 reading a scale, 4 collecting a gas, 5 drying a gas,
// 6 which gas a test shows, 7 which measuring glassware. Four options each;
// `correct` is the answer. Immutable once made.
struct ApparatusQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static ApparatusQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A question of this kind (kinds outside 0 … 6 make kind 7).
    static ApparatusQuestion make(int kind, SeededRandom& rng);

    // Kind 0 (its name asked) or 1 (its use asked) about a piece of the table.
    static ApparatusQuestion aboutPiece(int kind, int piece, SeededRandom& rng);
    // Kind 2 with the initial reading (n + 20) × 0.05 cm³ and the volume run
    // out (m + 200) × 0.05 cm³.
    static ApparatusQuestion burette(int n, int m, SeededRandom& rng);
    // Kind 4 about a gas.
    static ApparatusQuestion collecting(const LabGas& gas, SeededRandom& rng);
    // Kind 6 about a gas (not nitrogen, which has no positive test).
    static ApparatusQuestion testing(const LabGas& gas, SeededRandom& rng);

    bool check(const QString& option) const;
    // The right option.
    QString answerText() const { return correct; }
};

// The piece left out of a piece's wrong options: the test tube and the
// boiling tube are too alike to be told apart by name or use.
std::optional<QString> partnerOf(const QString& id);

} // namespace qb::apparatus
