#include "quillbrook/app/trusted_clock.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/json.h"

#include <algorithm>
#include <cstdlib>

namespace qb {

void TrustedClock::set(std::optional<QDateTime> time) {
    if (time && time->isValid()) time_ = time->toUTC();
    else time_.reset();
    anchor_.reset();
    far_.reset();
}

QDateTime TrustedClock::movedOn(const Anchor& anchor, const Clock& clock) {
    return anchor.at.addMSecs(clock.monotonicMs() - anchor.steadyMs);
}

bool TrustedClock::take(const QDateTime& time, const Clock& clock) {
    far_.reset();
    QDateTime at = time;
    if (anchor_) {
        const QDateTime now = movedOn(*anchor_, clock);
        if (at < now && at.msecsTo(now) <= kLagMs) at = now;
    }
    anchor_ = Anchor{at, clock.monotonicMs()};
    if (time_ == at) return false;
    time_ = at;
    return true;
}

bool TrustedClock::acceptSignedTime(const QDateTime& time, const Clock& clock) {
    if (!time.isValid()) return false;
    return take(time.toUTC(), clock);
}

bool TrustedClock::acceptServerTime(const QDateTime& time, const Clock& wall) {
    if (!time.isValid()) return false;
    const QDateTime at = std::min(time.toUTC(), wall.nowUtc().addSecs(kUnsignedLeadSecs));
    if (!anchor_) return take(at, wall);
    const auto near = [&](const Anchor& anchor, qint64 secs) {
        return std::llabs(movedOn(anchor, wall).msecsTo(at)) <= secs * 1000;
    };
    if (near(*anchor_, kJumpSecs)) return take(at, wall);
    if (far_ && near(*far_, kAgreeSecs)) return take(at, wall);
    far_ = Anchor{at, wall.monotonicMs()}; // held until a second reply agrees
    return false;
}

bool TrustedClock::acceptServerTime(QStringView isoText, const Clock& wall) {
    const std::optional<QDateTime> time = parseIso(isoText);
    return time && acceptServerTime(*time, wall);
}

QDateTime TrustedClock::trustedNow(const Clock& wall) const {
    if (anchor_) return movedOn(*anchor_, wall);
    const QDateTime now = wall.nowUtc();
    return time_ && *time_ > now ? *time_ : now;
}

} // namespace qb
