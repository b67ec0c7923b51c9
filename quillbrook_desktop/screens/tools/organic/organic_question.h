#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/organic/organic_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace qb::organic {

// One multiple-choice practice question on organic chemistry, of eight
// kinds: 0 the IUPAC name, 1 the general formula, 2 a straight chain's
// molecular formula, 3 the functional group, 4 the number of isomers, 5 the
// type of reaction, 6 what a reaction needs, 7 the class of an alcohol.
// Four options each; `correct` is the answer. Immutable once made.
struct OrganicQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;

    // A kind drawn uniformly, drawn again while it equals `previous`.
    static OrganicQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A question of this kind (kinds outside 0 … 7 make kind 7).
    static OrganicQuestion make(int kind, SeededRandom& rng);
    // Kind 0 for a given molecule.
    static OrganicQuestion naming(const Molecule& molecule, SeededRandom& rng);

    bool check(const QString& option) const;
};

// The molecules the naming questions ask about, and the alcohols the class
// questions offer.
const QList<Molecule>& namingList();
const QList<Molecule>& alcoholsList();

// The wrong names of a naming question, in the order collected (before the
// shuffle): the name from the wrong end, the isomers of the same formula, a
// chain one longer and one shorter, the alkene (or alkane) and the alkanol
// (or acid) of the same skeleton; no repeats, never the right name.
QStringList wrongNames(const Molecule& molecule);

} // namespace qb::organic
