#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace qb {

class Clock;

// The latest time the online service or the school's exam server vouched
// for, in UTC, or none yet. It only moves forward, so a computer whose clock
// is set back cannot reopen a test that has closed or relive a study day.
class TrustedClock {
public:
    // The time held, or none.
    const std::optional<QDateTime>& time() const { return time_; }

    // Sets the time directly (a value kept from an earlier run, read back at
    // start), or clears it with none. An invalid time clears it too.
    void set(std::optional<QDateTime> time);

    // How far past the wall clock a time nobody signed may move the clock:
    // a forged reply, or an exam server whose clock is wrong, must not close
    // every test for good.
    static constexpr qint64 kUnsignedLeadSecs = 24 * 3600;

    // Takes a server's unsigned time, made UTC and cut to at most
    // kUnsignedLeadSecs past `wall`, when none is held or it is later than
    // the held one. An invalid time is ignored. Returns whether it was taken.
    bool acceptServerTime(const QDateTime& time, const Clock& wall);
    // The same for a server's ISO-8601 text; a text that does not read as a
    // time with a zone is ignored.
    bool acceptServerTime(QStringView isoText, const Clock& wall);
    // Takes a time from a signed source (the sealed channel's verified
    // clock) whole, when it is later than the held one.
    bool acceptSignedTime(const QDateTime& time);

    // The later of the wall clock and the time held: "now" for deciding
    // whether a test is open and which study day it is.
    QDateTime trustedNow(const Clock& wall) const;

private:
    std::optional<QDateTime> time_;
};

} // namespace qb
