#pragma once

#include "quillbrook/school/ticker.h"

#include <QList>

#include <functional>
#include <memory>

namespace qb::test {

// Tickers that tick only when the test says so: fire(15000) runs every
// active ticker of that interval once, as if that much time had passed.
class ManualTickers {
public:
    TickerFactory factory() {
        return [entries = entries_]() -> std::unique_ptr<Ticker> {
            auto entry = std::make_shared<Entry>();
            entries->append(entry);
            return std::make_unique<ManualTicker>(entry);
        };
    }

    // Ticks each active ticker of this interval once; returns how many ticked.
    int fire(int intervalMs) {
        int fired = 0;
        const QList<std::weak_ptr<Entry>> all = *entries_;
        for (const auto& weak : all) {
            const auto entry = weak.lock();
            if (!entry || !entry->active || entry->interval != intervalMs) continue;
            const auto tick = entry->tick; // a tick may restart its own ticker
            tick();
            ++fired;
        }
        return fired;
    }

    // Whether a ticker of this interval is running.
    bool active(int intervalMs) const {
        for (const auto& weak : *entries_)
            if (const auto entry = weak.lock(); entry && entry->active && entry->interval == intervalMs) return true;
        return false;
    }

private:
    struct Entry {
        int interval = 0;
        std::function<void()> tick;
        bool active = false;
    };

    class ManualTicker final : public Ticker {
    public:
        explicit ManualTicker(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        void start(int intervalMs, std::function<void()> onTick) override {
            entry_->interval = intervalMs;
            entry_->tick = std::move(onTick);
            entry_->active = true;
        }
        void stop() override { entry_->active = false; }
        bool isActive() const override { return entry_->active; }

    private:
        std::shared_ptr<Entry> entry_;
    };

    std::shared_ptr<QList<std::weak_ptr<Entry>>> entries_ = std::make_shared<QList<std::weak_ptr<Entry>>>();
};

} // namespace qb::test
