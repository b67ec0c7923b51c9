#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook_desktop/screens/tools/venn/venn_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace qb::venn {

// A two- or three-set word problem solved region by region: kinds 0 to 3 on
// two sets (both, neither, A only, the total), 4 and 5 on three (exactly
// one; exactly two or none). Immutable once made.
struct VennProblem : PracticeQuestion {
    static constexpr int kKinds = 6;

    int sets = 2;
    QStringList names{};
    std::map<Region, int> counts{};
    // The regions in the order the solution fills them in.
    QList<Region> order{};
    std::int64_t whole = 0; // the answer as a whole number

    static VennProblem random(SeededRandom& rng, std::optional<int> previous);
    // The problem of this kind (outside 0 … 5: kind 5); the scenario is
    // drawn first, then the counts in order.
    static VennProblem make(int kind, SeededRandom& rng);

    // The members of every region, the one outside all sets included.
    int total() const;
    // The trimmed text as a whole number in ASCII digits, with an optional
    // "-" or "−", equal to the answer; anything else, or a number beyond 64
    // bits, is not right.
    bool check(const QString& typed) const;
    QString answerText() const { return QString::number(whole); }
};

} // namespace qb::venn
