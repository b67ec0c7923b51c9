#include "quillbrook/exam/exam_clock.h"

#include "quillbrook/core/clock.h"

#include <algorithm>

namespace qb {

ExamClock::ExamClock(const Clock& clock) : clock_(clock) {}

QDateTime ExamClock::nowFor(const QString& sittingId, const std::optional<Mark>& kept,
                            const std::optional<QDateTime>& fresh) {
    const qint64 steady = clock_.monotonicMs();
    auto anchor = anchors_.constFind(sittingId);
    if (anchor == anchors_.constEnd()) {
        const QDateTime wall = clock_.nowUtc();
        QDateTime start = fresh && fresh->isValid() ? fresh->toUTC() : wall;
        if (kept && kept->at.isValid())
            start = kept->at.toUTC().addMSecs(kept->wall.isValid() ? std::max<qint64>(0, kept->wall.msecsTo(wall)) : 0);
        anchor = anchors_.insert(sittingId, Anchor{start, steady});
    }
    return anchor->at.addMSecs(steady - anchor->steadyMs).toUTC();
}

ExamClock::Mark ExamClock::markFor(const QString& sittingId, const std::optional<Mark>& kept,
                                   const std::optional<QDateTime>& fresh) {
    const QDateTime at = nowFor(sittingId, kept, fresh);
    return Mark{at, clock_.nowUtc()};
}

} // namespace qb
