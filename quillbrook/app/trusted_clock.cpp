#include "quillbrook/app/trusted_clock.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/json.h"

#include <algorithm>
#include <cstdlib>

namespace qb {

void TrustedClock::set(std::optional<QDateTime> time, std::optional<QDateTime> takenOnWall) {
    if (time && time->isValid()) {
        time_ = time->toUTC();
        if (takenOnWall && takenOnWall->isValid()) takenOnWall_ = takenOnWall->toUTC();
        else takenOnWall_.reset();
    } else {
        time_.reset();
        takenOnWall_.reset();
    }
    anchor_.reset();
    far_.reset();
}

QDateTime TrustedClock::movedOn(const Anchor& anchor, const Clock& clock) {
    return anchor.at.addMSecs(clock.monotonicMs() - anchor.steadyMs);
}

QDateTime TrustedClock::expected(const Clock& wall) const {
    if (anchor_) return movedOn(*anchor_, wall);
    // Kept from the last run: the steady clock did not live through the
    // time since, and the computer's clock is all that can tell it. A clock
    // set back meanwhile tells nothing.
    if (takenOnWall_) return time_->addMSecs(std::max<qint64>(0, takenOnWall_->msecsTo(wall.nowUtc())));
    return std::max(*time_, wall.nowUtc());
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
    takenOnWall_ = clock.nowUtc();
    return true;
}

bool TrustedClock::acceptSignedTime(const QDateTime& time, const Clock& clock) {
    if (!time.isValid()) return false;
    return take(time.toUTC(), clock);
}

bool TrustedClock::acceptServerTime(const QDateTime& time, const Clock& wall, const QString& witness) {
    if (!time.isValid()) return false;
    const QDateTime at = std::min(time.toUTC(), wall.nowUtc().addSecs(kUnsignedLeadSecs));
    if (!anchor_ && !time_) return take(at, wall); // nothing to compare it with
    const auto near = [&](const QDateTime& expected, qint64 secs) {
        return std::llabs(expected.msecsTo(at)) <= secs * 1000;
    };
    if (near(expected(wall), kJumpSecs)) return take(at, wall);
    const bool another = far_ && (witness.isEmpty() || far_->witness != witness);
    if (another && near(movedOn(far_->anchor, wall), kAgreeSecs)) return take(at, wall);
    // Held until another witness agrees; the same witness saying it again
    // only brings it up to date.
    far_ = Held{Anchor{at, wall.monotonicMs()}, witness};
    return false;
}

bool TrustedClock::acceptServerTime(QStringView isoText, const Clock& wall, const QString& witness) {
    const std::optional<QDateTime> time = parseIso(isoText);
    return time && acceptServerTime(*time, wall, witness);
}

QDateTime TrustedClock::trustedNow(const Clock& wall) const {
    if (anchor_) return movedOn(*anchor_, wall);
    const QDateTime now = wall.nowUtc();
    return time_ && *time_ > now ? *time_ : now;
}

} // namespace qb
