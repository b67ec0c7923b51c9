#include "quillbrook_desktop/data/sync_age.h"

#include "quillbrook_desktop/data/date_texts.h"

namespace qb {

SyncAge::SyncAge(Notifier& session, LastSynced lastSynced, const Clock& clock, const TickerFactory& tickers)
    : lastSynced_(std::move(lastSynced)), clock_(clock), ticker_(tickers ? tickers() : qtTicker()) {
    at_ = clock_.nowUtc();
    if (const std::optional<QDateTime> last = lastSynced_()) age_ = ago(*last, at_);
    connect(&session, &Notifier::changed, this, &SyncAge::refresh);
    // The clock may be the session's own: nothing is read after it goes.
    connect(&session, &QObject::destroyed, this, [this] {
        ticker_->stop();
        lastSynced_ = [] { return std::optional<QDateTime>(); };
        gone_ = true;
    });
    ticker_->start(kLookMs, [this] { refresh(); });
}

SyncAge::~SyncAge() { ticker_->stop(); }

void SyncAge::refresh() {
    if (gone_) return;
    const QDateTime now = clock_.nowUtc();
    const std::optional<QDateTime> last = lastSynced_();
    const std::optional<QString> age = last ? std::optional<QString>(ago(*last, now)) : std::nullopt;
    if (age == age_) return;
    at_ = now;
    age_ = age;
    notifyListeners();
}

} // namespace qb
