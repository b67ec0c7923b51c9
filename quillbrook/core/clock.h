#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace qb {

// Where logic reads "now". Code takes a Clock& so tests can drive time with
// testkit's FakeClock; only start-up code reaches for Clock::system().
class Clock {
public:
    virtual ~Clock();

    // The wall-clock time, in UTC (timeSpec() == Qt::UTC).
    virtual QDateTime nowUtc() const = 0;

    // Milliseconds on a clock that never goes back (unaffected by changes to
    // the wall clock); only differences between two readings mean anything.
    virtual qint64 monotonicMs() const = 0;

    // The computer's own clock. Lives for the whole process.
    static Clock& system();
};

} // namespace qb
