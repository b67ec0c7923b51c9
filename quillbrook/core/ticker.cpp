#include "quillbrook/core/ticker.h"

#include "quillbrook/core/guard.h"

#include <QTimer>

namespace qb {
namespace {

class QtTicker final : public Ticker {
public:
    void start(int intervalMs, std::function<void()> onTick) override {
        timer_.stop();
        QObject::disconnect(connection_);
        connection_ = QObject::connect(&timer_, &QTimer::timeout, &timer_,
                                       [tick = std::move(onTick)] { guarded(tick, "ticker"); });
        timer_.start(intervalMs);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<Ticker> qtTicker() { return std::make_unique<QtTicker>(); }

} // namespace qb
