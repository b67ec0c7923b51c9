#pragma once

#include <QDateTime>

#include <optional>

namespace qb {

class Clock;

// The clock of exams and timed school tests: the later of the wall clock and
// this session's monotonic clock (anchored to the wall clock when the clock
// is made), so turning the computer's clock back during a sitting gains no
// time. A sitting's high-water mark keeps it from running backwards across
// restarts: the time read for a sitting is never before its mark, and the
// mark follows it. Time while the program is closed counts as the wall
// clock says: a deadline keeps running while the program is closed.
class ExamClock {
public:
    explicit ExamClock(const Clock& clock);

    // The later of the wall clock and the anchored monotonic clock (UTC).
    QDateTime now() const;
    // now(), but never before `mark`; the mark is moved to the result.
    QDateTime nowFor(std::optional<QDateTime>& mark) const;

private:
    const Clock& clock_;
    QDateTime anchorWall_;
    qint64 anchorMonotonic_ = 0;
};

} // namespace qb
