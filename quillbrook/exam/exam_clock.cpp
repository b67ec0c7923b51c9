#include "quillbrook/exam/exam_clock.h"

#include "quillbrook/core/clock.h"

namespace qb {

ExamClock::ExamClock(const Clock& clock)
    : clock_(clock), anchorWall_(clock.nowUtc()), anchorMonotonic_(clock.monotonicMs()) {}

QDateTime ExamClock::now() const {
    const QDateTime wall = clock_.nowUtc();
    const QDateTime steady = anchorWall_.addMSecs(clock_.monotonicMs() - anchorMonotonic_);
    return (wall < steady ? steady : wall).toUTC();
}

QDateTime ExamClock::nowFor(std::optional<QDateTime>& mark) const {
    QDateTime t = now();
    if (mark && *mark > t) t = mark->toUTC();
    mark = t;
    return t;
}

} // namespace qb
