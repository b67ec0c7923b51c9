#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace qb {

// One generated practice question of a study tool. A tool's question class
// carries one (or derives from it) and adds what only it needs. Immutable
// once made.
struct PracticeQuestion {
    int kind = 0;          // 0 .. K − 1, K the tool's number of kinds
    QString text{};        // as shown; may hold "_{…}" and "^{…}" groups
    QStringList working{}; // the worked solution, or the explanation of a choice
    std::optional<double> answer{};  // a numeric question's value
    QString unit{};        // the answer's unit; empty for none
    std::optional<QStringList> choices{};  // a choice question's options, in the order shown
    QString correct{};     // the right option of a choice question

    bool isChoice() const { return choices.has_value(); }
};

// A numeric question of a tool's question class (PracticeQuestion or one
// derived from it).
template <typename Q = PracticeQuestion>
Q numericQuestion(int kind, QString text, QStringList working, double answer, QString unit) {
    Q q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    q.answer = answer;
    q.unit = std::move(unit);
    return q;
}

// A choice question of a tool's question class, its options in the order
// shown (already shuffled by the caller).
template <typename Q = PracticeQuestion>
Q choiceQuestion(int kind, QString text, QStringList working, QStringList choices, QString correct) {
    Q q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    q.choices = std::move(choices);
    q.correct = std::move(correct);
    return q;
}

// A kind drawn uniformly from 0 .. kinds − 1, drawn again while it equals
// `previous`, so "Another question" never repeats a kind. With no previous
// kind, or with only one kind, the first draw stands.
int drawKind(SeededRandom& rng, int kinds, std::optional<int> previous);

// One element of a list, chosen uniformly: list[rng.nextInt(size)].
template <typename List>
const auto& pick(SeededRandom& rng, const List& list) {
    return list[std::size_t(rng.nextInt(std::uint32_t(list.size())))];
}
template <typename T>
T pick(SeededRandom& rng, std::initializer_list<T> list) {
    return *(list.begin() + rng.nextInt(std::uint32_t(list.size())));
}

// The options of a choice question in the order shown: a shuffled copy.
QStringList shuffledChoices(SeededRandom& rng, QStringList options);

// The number a learner typed, as numeric questions read it: every "," is
// dropped, "−" (U+2212) is read as "-", and the first match of
// "-?\d*\.?\d+" is the number. Words and units around it are ignored; none
// when the text holds no digit.
std::optional<double> readTypedAnswer(const QString& typed);

// The number a learner typed where no answer is negative: every "," is
// dropped and the first match of "\d*\.?\d+" is the number, so a sign is
// not read ("−30" gives 30). None when the text holds no digit, or holds a
// run of digits too long for a double.
std::optional<double> readUnsignedAnswer(const QString& typed);

// How far a numeric answer may be from the right one: the larger of a
// fraction of |answer| and a floor.
struct Tolerance {
    double fraction = 0;
    double floor = 0;

    double of(double answer) const;
};

// Whether `value` lies within `tolerance` of `answer`. The bound is widened
// by a relative 1e-9 (of |answer| when the bound is 0), so a value exactly
// at the edge is not lost to binary rounding (0.33 against 0.3 within 10 %).
bool withinTolerance(double value, double answer, Tolerance tolerance);

// The numeric check: the typed number within tolerance of the answer; text
// without a number is not right.
bool numericCheck(const QString& typed, double answer, Tolerance tolerance);

// The check of a choice question: the given option is the right one.
bool choiceCheck(const QString& given, const QString& correct);

// The answer as shown after a check and in the readings: `correct` for a
// choice question; otherwise the answer in qb::fixedText at `places`, then
// " " and the unit when there is one.
QString answerText(const PracticeQuestion& question, int places);

} // namespace qb
