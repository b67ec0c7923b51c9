#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/school/school_test.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb {

class SeededRandom;
struct Question;
struct Sitting;

// A school paper laid out for one sitting: each question's option order
// (its option labels, in the order shown) and the questions in paper order,
// the two lists side by side.
struct SchoolPaperLayout {
    QList<QStringList> optionOrders;
    QList<SchoolQuestion> questions;
};

// Lays out a school paper. Questions of one group form one block, in group
// position order (a missing position after the given ones, ties as they
// came); every other question is a block of its own, blocks in the order
// they first appear. With the question shuffle on, the blocks are shuffled
// with `random`, and a block of several questions whose first question says
// so is shuffled inside. Blocks of theory questions only then go after all
// others, each side keeping its order. A question with an instruction
// template gets it as its instruction, "{questions}" filled with "question N"
// or "questions N–M" for its group's place in the paper (from 1), or "the
// questions that follow" without a group. The option orders are shuffled
// with `random` while the option shuffle is on, except for questions that
// keep their options.
SchoolPaperLayout schoolPaperBlocks(const QList<SchoolQuestion>& questions, SeededRandom& random, bool optionShuffle,
                                    bool questionShuffle);

// The objective and theory split of a school paper. Stored as {"objectives",
// "right", "theory", "theory_answered", "theory_marks", "answer_any"}
// ("theory_marks": what each theory question is worth).
struct PaperSplit {
    int objectives = 0;
    int right = 0;
    int theory = 0;
    int theoryAnswered = 0; // a chosen option or a text that is not blank
    QList<double> theoryMarks;   // what each theory question is worth
    int theoryMarked = 0;
    QList<double> awardedMarks;  // the theory marks given so far
    int answerAny = 0;

    // The marks the theory part is worth: the N largest values when
    // 0 < answer-any N < the number of values, else all of them.
    double theoryWorth() const;
    // The theory marks awarded, by the same rule.
    double theoryAwarded() const;

    Json toJson() const;
    // None when the value is not a map; marked count and awarded marks 0.
    static std::optional<PaperSplit> fromJson(const Json& value);
    // Counted at the hand-in from the sitting's questions (as shown, with
    // their keys) and its answers.
    static PaperSplit atHandIn(const QList<Question>& questions, const Sitting& sitting, int answerAny);
    // Counted from a result and the test's questions.
    static PaperSplit ofResult(const SchoolResult& result, const QList<SchoolQuestion>& questions, int answerAny = 0);
};

} // namespace qb
