#include "quillbrook/app/trusted_clock.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/json.h"

#include <algorithm>

namespace qb {

void TrustedClock::set(std::optional<QDateTime> time) {
    if (time && time->isValid()) time_ = time->toUTC();
    else time_.reset();
}

bool TrustedClock::acceptSignedTime(const QDateTime& time) {
    if (!time.isValid()) return false;
    const QDateTime utc = time.toUTC();
    if (time_ && utc <= *time_) return false;
    time_ = utc;
    return true;
}

bool TrustedClock::acceptSignedTime(const QDateTime& time, const Clock& clock) {
    const bool moved = acceptSignedTime(time);
    if (time.isValid()) anchorAt(time.toUTC(), clock);
    return moved;
}

bool TrustedClock::acceptServerTime(const QDateTime& time, const Clock& wall) {
    if (!time.isValid()) return false;
    const QDateTime latest = wall.nowUtc().addSecs(kUnsignedLeadSecs);
    return acceptSignedTime(std::min(time.toUTC(), latest), wall);
}

void TrustedClock::anchorAt(const QDateTime& time, const Clock& clock) {
    // A reply that took long on its way reads a little behind the time
    // already followed: "now" does not go back for it.
    const QDateTime now = anchor_ ? trustedNow(clock) : time;
    anchor_ = Anchor{std::max(time, now), clock.monotonicMs()};
}

bool TrustedClock::acceptServerTime(QStringView isoText, const Clock& wall) {
    const std::optional<QDateTime> time = parseIso(isoText);
    return time && acceptServerTime(*time, wall);
}

QDateTime TrustedClock::trustedNow(const Clock& wall) const {
    const QDateTime now = anchor_ ? anchor_->at.addMSecs(wall.monotonicMs() - anchor_->steadyMs) : wall.nowUtc();
    return time_ && *time_ > now ? *time_ : now;
}

} // namespace qb
