#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qb::oral {

// The oral English tool's tables: the 44 sounds of Received Pronunciation,
// the spellings that stand for several sounds, word stress and emphatic
// stress. Everything here is constant; every function is pure.

// The first row of a table whose key is exactly `key`; null for none.
template <typename T>
const T* firstWithKey(std::span<const T> rows, const QString& key) {
    for (const T& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

enum class SoundKind { pure, diphthong, consonant };

// One run of a marked word as drawn: text, and whether it is a marked group.
struct MarkedRun {
    QString text;
    bool marked = false;
    friend bool operator==(const MarkedRun&, const MarkedRun&) = default;
};

// The runs of a text with marked groups in square brackets: the text
// between groups plain, each group's letters marked, the brackets dropped.
// `keepEmptyMarks`: an empty group "[]" still gives a (marked, empty) run;
// plain runs are never empty. A "[" that never closes stays as typed.
QList<MarkedRun> markedRuns(const QString& text, bool keepEmptyMarks = false);

// The text with every "[" and "]" removed.
QString withoutBrackets(const QString& text);

// A word with the letters of interest in square brackets: "s[ea]t".
struct Marked {
    QString text;

    // seat for "s[ea]t".
    QString plain() const { return withoutBrackets(text); }
    // The letters of the first bracketed group (ea); empty without one.
    QString letters() const;
    // seat (ea).
    QString named() const { return plain() + QStringLiteral(" (") + letters() + u')'; }
    // One marked group, whose letters occur once in the word: "[ch]urch" is
    // not clear, "ca[tch]" is.
    bool clear() const;
    // The runs as drawn: no empty runs; an unclosed "[" shown as typed.
    QList<MarkedRun> spans() const { return markedRuns(text); }
};

struct Phoneme {
    QString key;     // "ee", "th", "schwa": unique
    QString symbol;  // the IPA symbol without slashes: unique
    SoundKind kind = SoundKind::pure;
    QString description;
    QStringList examples;  // marked words: "s[ea]t"
    QString note;          // empty when there is none
    // Consonants only; absent for vowels.
    std::optional<bool> voiced{};
    QString place{};
    QString manner{};

    bool isConsonant() const { return kind == SoundKind::consonant; }
    QList<Marked> marked() const;
    // "/iː/".
    QString slashed() const { return u'/' + symbol + u'/'; }

    // The first sound of the table with this key or symbol; null for none.
    static const Phoneme* byKey(const QString& key);
    static const Phoneme* bySymbol(const QString& symbol);
};

// All 44 in table order: the 12 pure vowels, the 8 diphthongs, the 24
// consonants.
std::span<const Phoneme> sounds();
// The 20 vowels (pure, then diphthongs) and the 24 consonants, same order.
std::span<const Phoneme> vowels();
std::span<const Phoneme> consonants();
// The sound of a key of the table (asserted).
const Phoneme& sound(const QString& key);

// The consonant table's columns and rows.
const QStringList& places();
const QStringList& manners();
// The consonants of one cell, voiceless before voiced, else in list order.
std::vector<const Phoneme*> consonantsAt(const QString& place, const QString& manner);

// A word divided into syllables with its stressed syllable.
struct StressWord {
    QStringList syllables;
    int stressed = 0;

    // "ta|ble:0": syllables at "|", then ":" and the stressed index; none for
    // a text without exactly one ":" or with an index that is no integer.
    static std::optional<StressWord> parse(const QString& marking);
    // A marking of the tables (asserted).
    static StressWord of(const QString& marking);

    QString word() const { return syllables.join(QString()); }
    // Syllable i in capitals, the others in small letters.
    QString patternAt(int i) const;
    QString pattern() const { return patternAt(stressed); }
    // "ta·ble".
    QString dotted() const { return syllables.join(QStringLiteral("·")); }
};

// "first" .. "fifth" for 0 .. 4.
QString ordinal(int index);

struct StressGroup {
    QString key;
    QString title;
    QStringList words;  // stress markings
    QString rule;

    // The words parsed anew, in order.
    std::vector<StressWord> parsed() const;
    // The three groups' words, one group after another (64 words).
    static std::vector<StressWord> every();
    static const StressGroup* byKey(const QString& key);
};
std::span<const StressGroup> stressGroups();

// A word that is a noun stressed on its first syllable and a verb stressed
// on its second.
struct StressPair {
    QString noun, verb;  // stress markings
    QString nounSentence, verbSentence;

    StressWord nounWord() const { return StressWord::of(noun); }
    StressWord verbWord() const { return StressWord::of(verb); }
    QString word() const { return nounWord().word(); }
};
std::span<const StressPair> stressPairs();
inline const QString kPairsRule = QStringLiteral("Nouns (and adjectives) are stressed on the first syllable; verbs on the second.");

struct EmphasisRecord {
    QString word;      // as written in the sentence
    QString question;  // what the sentence answers with that word stressed
    QString meaning;
};

struct EmphaticSentence {
    QString key;
    QString sentence;
    std::vector<EmphasisRecord> records;

    // The sentence with the first whole-word, case-sensitive occurrence of
    // `word` in capitals.
    QString withStress(const QString& word) const;
    // The record for `word`; the first record when no record has it.
    const EmphasisRecord& recordFor(const QString& word) const;

    struct Found {
        const EmphaticSentence* sentence;
        const EmphasisRecord* record;
    };
    // The first sentence and record whose word is exactly `word`.
    static std::optional<Found> find(const QString& word);
    static const EmphaticSentence* byKey(const QString& key);
};
std::span<const EmphaticSentence> emphaticSentences();

// A spelling and the sounds it stands for.
struct SpellingGroup {
    QString key;
    QString letters;
    std::vector<std::pair<QString, QString>> sounds;  // marked word, IPA symbol
    QString note;

    static const SpellingGroup* byKey(const QString& key);
};
std::span<const SpellingGroup> spellingGroups();

} // namespace qb::oral
