#include "quillbrook/core/clock.h"

#include <QElapsedTimer>

namespace qb {

Clock::~Clock() = default;

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }

    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }

    // QElapsedTimer uses the operating system's monotonic clock; counting from
    // the process's first use keeps the numbers small.
    qint64 monotonicMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace qb
