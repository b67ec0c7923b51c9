#include "quillbrook_desktop/screens/tools/frame_clock.h"

namespace qb {

FrameClock::FrameClock(std::function<void(qint64)> onFrame)
    : onFrame_(std::move(onFrame)), tickers_(&qtTicker), clock_(&Clock::system()) {}

FrameClock::FrameClock(std::function<void(qint64)> onFrame, TickerFactory tickers, const Clock* clock)
    : FrameClock(std::move(onFrame)) {
    setSources(std::move(tickers), clock);
}

FrameClock::~FrameClock() = default;

void FrameClock::setSources(TickerFactory tickers, const Clock* clock) {
    stop();
    ticker_.reset();
    tickers_ = tickers ? std::move(tickers) : TickerFactory(&qtTicker);
    clock_ = clock ? clock : &Clock::system();
}

void FrameClock::start() {
    if (running()) return;
    if (!ticker_) ticker_ = tickers_();
    startedMs_ = clock_->monotonicMs();
    ticker_->start(kFrameMs, [this] { onFrame_(clock_->monotonicMs() - startedMs_); });
    onFrame_(0);
}

void FrameClock::stop() {
    if (ticker_) ticker_->stop();
}

bool FrameClock::running() const { return ticker_ && ticker_->isActive(); }

} // namespace qb
