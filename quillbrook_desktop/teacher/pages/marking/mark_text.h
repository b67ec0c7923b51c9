#pragma once

#include <QString>

#include <optional>

namespace qb {

// A mark as the teacher pages and the student's result screens write it: a
// whole number without decimals (4, 0), any other value with exactly one
// decimal, to the nearest tenth (7.5; 3.96 gives "4.0").
QString teacherMarkText(double mark);

// A typed mark: trimmed, every "," read as ".", a finite number from 0 to
// `max`; none otherwise (an empty box too).
std::optional<double> readMark(const QString& typed, double max);

// What releasing an assessment's results does, asked before it is done:
// it cannot be undone.
QString releaseLine();

} // namespace qb
