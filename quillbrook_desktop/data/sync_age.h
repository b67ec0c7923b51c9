#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/ticker.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// How long ago the session last synced, as the top bar's pill and Settings'
// Sync card say it: both tell the age at the same moment, read from the
// session's clock, so they never disagree. The moment moves on as the
// minutes pass (a ticker looks every 15 s) and when the session changes;
// watchers are told only when the age they show would read differently.
class SyncAge : public Notifier {
    Q_OBJECT
public:
    static constexpr int kLookMs = 15'000;
    using LastSynced = std::function<std::optional<QDateTime>()>;

    SyncAge(Notifier& session, LastSynced lastSynced, const Clock& clock, const TickerFactory& tickers);
    ~SyncAge() override;

    // The moment the age is told at.
    const QDateTime& at() const { return at_; }
    // The age told: "just now", "7 min ago", …; none before the first sync.
    const std::optional<QString>& age() const { return age_; }

    // Reads the clock and the last sync again.
    void refresh();

private:
    LastSynced lastSynced_;
    const Clock& clock_;
    std::unique_ptr<Ticker> ticker_;
    QDateTime at_;
    std::optional<QString> age_;
    bool gone_ = false;
};

} // namespace qb
