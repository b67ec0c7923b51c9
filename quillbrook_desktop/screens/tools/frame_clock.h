#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace qb {

// The time of a looping drawing (turning electrons): a frame ticker that
// reports the milliseconds since it was last started, read from a clock, so
// tests drive both. Nothing runs until start().
class FrameClock {
public:
    static constexpr int kFrameMs = 16;

    explicit FrameClock(std::function<void(qint64 elapsedMs)> onFrame);
    // With its sources given at once (null for the program's own).
    FrameClock(std::function<void(qint64 elapsedMs)> onFrame, TickerFactory tickers, const Clock* clock);
    ~FrameClock();

    // Where frames and time come from; the program's QTimer and the system
    // clock unless a test says otherwise. Stops a running clock.
    void setSources(TickerFactory tickers, const Clock* clock);

    // Starts counting from zero (and reports 0 at once); nothing when running.
    void start();
    void stop();
    bool running() const;

private:
    std::function<void(qint64)> onFrame_;
    TickerFactory tickers_;
    const Clock* clock_;
    std::unique_ptr<Ticker> ticker_;
    qint64 startedMs_ = 0;
};

} // namespace qb
