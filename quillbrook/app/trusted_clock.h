#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace qb {

class Clock;

// The time the online service or the school's exam server last vouched
// for, in UTC, and "now" as the session follows it from there.
//
// Once a server's time has been taken, "now" is that time moved on by the
// steady clock since: a computer's clock that is wrong, or is changed while
// the program runs, moves nothing the session stamps or decides. Before
// that (a session that has not reached a server yet), the later of the wall
// clock and the time kept from the last run, so a computer's clock set back
// while the program was closed cannot reopen a test that had closed.
//
// The clock follows the latest server time either way, forward or back: a
// server whose clock was a day fast and has been put right takes the
// students' clocks back with it. One witness is not trusted alone when it
// is far from the time expected (a forged reply, a proxy's stale copy, a
// server's clock being changed): a jump of more than kJumpSecs waits for a
// reply of another witness that agrees with it within kAgreeSecs, and a
// reply that agrees with the time expected meanwhile drops it. The time
// expected is the one followed, moved on by the steady clock; at the first
// reply of a run, the time kept from the last run moved on by the time
// since, as far as the computer's clock can tell it (never back). Only the
// very first server time, with nothing kept to compare it with, is taken
// as it comes. Several replies of one sync pass from one server are one
// witness: a server a day fast says so in each of them, which is no
// agreement.
class TrustedClock {
public:
    // The last server time taken, or none.
    const std::optional<QDateTime>& time() const { return time_; }
    // The computer's clock when time() was taken, or none when not known (a
    // time kept without it). Kept with time() for the next run.
    const std::optional<QDateTime>& takenOnWall() const { return takenOnWall_; }

    // Sets the time directly (a value kept from an earlier run, read back at
    // start, with the computer's clock when it was taken if known), or
    // clears it with none; an invalid time clears it too. What the session
    // followed before is forgotten.
    void set(std::optional<QDateTime> time, std::optional<QDateTime> takenOnWall = std::nullopt);

    // How far past the wall clock a time nobody signed may move the clock:
    // a forged reply, or an exam server whose clock is wrong, must not close
    // every test for good.
    static constexpr qint64 kUnsignedLeadSecs = 24 * 3600;
    // How far from the time expected one witness may move it on its own.
    static constexpr qint64 kJumpSecs = 5 * 60;
    // How close another witness must come to the first far one to agree.
    static constexpr qint64 kAgreeSecs = 60;
    // A reply this little behind the time followed is late from its journey,
    // not a correction: "now" does not go back for it.
    static constexpr qint64 kLagMs = 5000;

    // Takes a server's unsigned time, made UTC and cut to at most
    // kUnsignedLeadSecs past `wall`, by the rules above. `witness` names who
    // vouches for it (a server and the sync pass it answered); replies with
    // the same witness never agree with each other, and an empty one is a
    // witness of its own. An invalid time is ignored. Returns whether the
    // time followed moved to it.
    bool acceptServerTime(const QDateTime& time, const Clock& wall, const QString& witness = {});
    // The same for a server's ISO-8601 text; a text that does not read as a
    // time with a zone is ignored.
    bool acceptServerTime(QStringView isoText, const Clock& wall, const QString& witness = {});
    // Takes a time from a signed source (the sealed channel's verified
    // clock) whole and alone, forward or back. Returns whether it moved.
    bool acceptSignedTime(const QDateTime& time, const Clock& clock);

    // "Now" for deciding whether a test is open and which study day it is,
    // and for stamping the student's work (see above). It may go back when
    // a server's time does; durations are measured on the steady clock.
    QDateTime trustedNow(const Clock& wall) const;

private:
    // A server's time and the steady clock's reading when it was taken.
    struct Anchor {
        QDateTime at;
        qint64 steadyMs = 0;
    };
    // A far reply waiting for another witness that agrees.
    struct Held {
        Anchor anchor;
        QString witness;
    };
    static QDateTime movedOn(const Anchor& anchor, const Clock& clock);
    // What a right reply would say now (a time is held or followed).
    QDateTime expected(const Clock& wall) const;
    bool take(const QDateTime& time, const Clock& clock);

    std::optional<QDateTime> time_;
    std::optional<QDateTime> takenOnWall_;
    std::optional<Anchor> anchor_;
    std::optional<Held> far_;
};

} // namespace qb
