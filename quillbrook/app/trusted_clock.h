#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace qb {

class Clock;

// The latest time the online service or the school's exam server vouched
// for, in UTC, or none yet. It only moves forward, so a computer whose clock
// is set back cannot reopen a test that has closed or relive a study day.
//
// Once a server's time has been taken, "now" is that time moved on by the
// steady clock since: a computer's clock that is wrong, or is changed while
// the program runs, moves nothing the session stamps or decides. Before
// that (a session that has not reached a server yet), the later of the wall
// clock and the time held.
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
    // clock) whole, when it is later than the held one. With the clock the
    // time was read on, "now" follows it from then on.
    bool acceptSignedTime(const QDateTime& time);
    bool acceptSignedTime(const QDateTime& time, const Clock& clock);

    // "Now" for deciding whether a test is open and which study day it is,
    // and for stamping the student's work (see above). Never runs back
    // within a session.
    QDateTime trustedNow(const Clock& wall) const;

private:
    // A server's time and the steady clock's reading when it was taken.
    struct Anchor {
        QDateTime at;
        qint64 steadyMs = 0;
    };
    void anchorAt(const QDateTime& time, const Clock& clock);

    std::optional<QDateTime> time_;
    std::optional<Anchor> anchor_;
};

} // namespace qb
