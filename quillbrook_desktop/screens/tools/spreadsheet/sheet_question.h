#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <array>
#include <optional>

namespace qb::spreadsheet {

// A spreadsheet practice question. Kinds 0, 4 and 6 are answered with a
// number (`answer`), kinds 1, 2, 3 and 5 by one of four shuffled choices
// (`choices`, the right one `correct`); `working` holds the steps.
struct SheetQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;

    // A kind other than `previous`, drawn uniformly, then made.
    static SheetQuestion random(SeededRandom& rng, std::optional<int> previous);
    static SheetQuestion make(int kind, SeededRandom& rng);

    // A choice: the text is the right one. A number: the first
    // "-?\d*\.?\d+" with "," dropped and "−" read as "-", within 0.006.
    bool check(const QString& typed) const;
    // The right choice, or the sheet's number text of the answer.
    QString answerText() const;
};

// Each kind made from its draws (the random source only shuffles the
// choices, or picks kind 5's row), so a case can ask for the values it needs.
namespace sheet_kinds {
SheetQuestion functionOfRange(const std::array<int, 4>& numbers, const QString& function, const QString& column);
SheetQuestion relativeCopy(int fromRow, int toRow, const QString& base, SeededRandom& rng);
SheetQuestion absoluteCopy(int toRow, const QString& base, SeededRandom& rng);
SheetQuestion whatIfShows(int mark, int passMark, SeededRandom& rng);
SheetQuestion cellsOfRange(int firstColumn, int extraColumns, int firstRowLess1, int extraRows);
SheetQuestion words(SeededRandom& rng);
SheetQuestion orderOfOperations(int b, int c, const QString& formula);
} // namespace sheet_kinds

} // namespace qb::spreadsheet
