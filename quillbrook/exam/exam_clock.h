#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace qb {

class Clock;

// The clock of exams and timed school tests. A sitting's time runs on the
// steady (monotonic) clock from the moment this session first reads it, so
// neither setting the computer's clock back nor setting it forward (a
// correction, a changed time zone) gives or takes any of its time. Between
// runs of the program a sitting resumes from its kept mark: the time the
// program was closed counts as the wall clock says, and never as less than
// none, so a deadline keeps running while the program is closed and a clock
// turned back meanwhile gains nothing.
class ExamClock {
public:
    // What is kept of a sitting's time between runs: the sitting's time and
    // the wall clock's at the same moment.
    struct Mark {
        QDateTime at;
        QDateTime wall;
        bool operator==(const Mark&) const = default;
    };

    explicit ExamClock(const Clock& clock);

    // The sitting's time now (UTC). Its first reading in this session starts
    // from `kept` plus the wall-clock time since the mark was taken (none
    // when the wall clock is behind it), or, when nothing is kept, from
    // `fresh` (the wall clock when none is given); from then on it follows
    // the steady clock alone.
    QDateTime nowFor(const QString& sittingId, const std::optional<Mark>& kept = std::nullopt,
                     const std::optional<QDateTime>& fresh = std::nullopt);
    // The sitting's time now with the wall clock's, to keep for the next run.
    Mark markFor(const QString& sittingId, const std::optional<Mark>& kept = std::nullopt,
                 const std::optional<QDateTime>& fresh = std::nullopt);
    // Forgets the sitting (handed in): its time no longer moves.
    void forget(const QString& sittingId) { anchors_.remove(sittingId); }

private:
    struct Anchor {
        QDateTime at;
        qint64 steadyMs = 0;
    };

    const Clock& clock_;
    QHash<QString, Anchor> anchors_;
};

} // namespace qb
