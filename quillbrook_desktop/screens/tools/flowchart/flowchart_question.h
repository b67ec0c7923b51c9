#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::flowchart {

// A practice question on flowcharts, of seven kinds: 0 what a chart
// outputs, 1 how many times a box in a loop is carried out, 2 a variable
// just after a box's k-th turn, 3 the grade chart's grade, 4 which symbol,
// 5 a flowchart idea, 6 a MOD sum. Kinds 0 to 3 run a real chart.
struct FlowQuestion : PracticeQuestion {
    static constexpr int kinds = 7;

    std::optional<QString> chart{};  // the key of the chart drawn beside it

    static FlowQuestion random(SeededRandom& rng, std::optional<int> previous);
    static FlowQuestion make(int kind, SeededRandom& rng);

    // A choice: the text is the right option. Typed: the first number in it
    // (commas dropped, "−" read as "-") equal to the answer; no number, or
    // one too long for a double, is not right.
    bool check(const QString& typed) const;
    // The right option, or num of the answer.
    QString answerText() const;
};

// One step in a line of the working: "IS I ≤ N? YES", "INPUT N: N = 5",
// "OUTPUT SUM: prints 15".
QString traceLine(const TraceRow& row);

} // namespace qb::flowchart
