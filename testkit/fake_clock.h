#pragma once

#include "quillbrook/core/clock.h"

#include <QDate>
#include <QTime>

namespace qb::test {

// A clock that moves only when the test moves it. Both readings are plain
// members, so a test can hand one FakeClock to several objects and script
// time for all of them.
class FakeClock : public qb::Clock {
public:
    // Starts at a fixed, unremarkable instant so tests do not depend on when
    // they run.
    FakeClock() : FakeClock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC)) {}
    explicit FakeClock(const QDateTime& now) : now_(now.toUTC()) {}

    QDateTime nowUtc() const override { return now_; }
    qint64 monotonicMs() const override { return monotonic_; }

    // Sets the wall clock only; the monotonic clock never jumps.
    void setNow(const QDateTime& now) { now_ = now.toUTC(); }

    // Moves both clocks forward by ms milliseconds.
    void advance(qint64 ms) {
        now_ = now_.addMSecs(ms);
        monotonic_ += ms;
    }

private:
    QDateTime now_;
    qint64 monotonic_ = 0;
};

} // namespace qb::test
