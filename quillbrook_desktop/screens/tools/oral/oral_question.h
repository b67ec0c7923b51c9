#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace qb::oral {

// A silent letter with words where it is silent and words where it is sounded.
struct SilentLetter {
    QString letter;
    QStringList silent;
    QStringList sounded;
};
std::span<const SilentLetter> silentLetters();

// Four words that differ in one sound, and the one that has the sound.
struct MinimalSet {
    QString symbol;
    QStringList words;
    QString answer;
};
std::span<const MinimalSet> minimalSets();

// One multiple-choice question of the oral English practice, of seven kinds:
// 0 the same vowel sound as marked letters, 1 the same consonant sound, 2 the
// word stressed on a given syllable, 3 the right stress pattern, 4 the
// question an emphatic stress answers, 5 the silent letter, 6 the sound in a
// minimal set. The right choice is `correct`.
struct OralQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;

    // Each kind draws from `rng` in a fixed order; the shuffle of the
    // choices is always its last draw.
    static OralQuestion make(int kind, SeededRandom& rng);
    // A kind other than `previous`, uniformly, then make.
    static OralQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
};

} // namespace qb::oral
