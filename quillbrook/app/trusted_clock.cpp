#include "quillbrook/app/trusted_clock.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/json.h"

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

bool TrustedClock::acceptServerTime(const QDateTime& time, const Clock& wall) {
    if (!time.isValid()) return false;
    const QDateTime latest = wall.nowUtc().addSecs(kUnsignedLeadSecs);
    return acceptSignedTime(std::min(time.toUTC(), latest));
}

bool TrustedClock::acceptServerTime(QStringView isoText, const Clock& wall) {
    const std::optional<QDateTime> time = parseIso(isoText);
    return time && acceptServerTime(*time, wall);
}

QDateTime TrustedClock::trustedNow(const Clock& wall) const {
    const QDateTime now = wall.nowUtc();
    return time_ && *time_ > now ? *time_ : now;
}

} // namespace qb
