#pragma once

#include <functional>
#include <memory>

namespace qb {

// A repeating timer, so the school's check-ins, proctoring frames and
// hand-in retries, and the tools' passing messages, can be driven by tests
// without waiting.
class Ticker {
public:
    virtual ~Ticker() = default;
    // (Re)starts: `onTick` every `intervalMs` until stop().
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using TickerFactory = std::function<std::unique_ptr<Ticker>()>;

// A Ticker on QTimer, the program's.
std::unique_ptr<Ticker> qtTicker();

} // namespace qb
