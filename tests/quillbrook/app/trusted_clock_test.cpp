#include "quillbrook/app/trusted_clock.h"
#include "testkit/fake_clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace qb;

namespace {

QDateTime utc(int hour, int minute = 0) { return QDateTime(QDate(2026, 3, 2), QTime(hour, minute), Qt::UTC); }

} // namespace

TEST(TrustedClock, FollowsTheServersTimeOnTheSteadyClock) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(10));
    EXPECT_FALSE(clock.time().has_value());

    EXPECT_TRUE(clock.acceptServerTime(utc(10), wall));
    wall.advance(60 * 1000);
    wall.setNow(utc(7)); // the computer's clock set back: nothing moves
    EXPECT_EQ(clock.trustedNow(wall), utc(10, 1));

    // A later time given in another zone is taken, held in UTC.
    const QDateTime lagos(QDate(2026, 3, 2), QTime(11, 3), QTimeZone(3600));
    EXPECT_TRUE(clock.acceptServerTime(lagos, wall));
    EXPECT_EQ(clock.time(), utc(10, 3));
    EXPECT_EQ(clock.time()->timeSpec(), Qt::UTC);
    EXPECT_EQ(clock.trustedNow(wall), utc(10, 3));

    // A reply a little late from its journey does not take "now" back; a
    // correction of a few minutes does.
    EXPECT_FALSE(clock.acceptServerTime(utc(10, 3).addSecs(-3), wall));
    EXPECT_EQ(clock.trustedNow(wall), utc(10, 3));
    EXPECT_TRUE(clock.acceptServerTime(utc(10, 1), wall));
    EXPECT_EQ(clock.trustedNow(wall), utc(10, 1));

    EXPECT_FALSE(clock.acceptServerTime(QDateTime(), wall));
    EXPECT_EQ(clock.time(), utc(10, 1));
}

TEST(TrustedClock, AFarReplyIsTakenOnlyWhenASecondAgreesWithIt) {
    struct Reply {
        const char* name;
        qint64 offsetSecs; // from the time the server vouched for first
        bool taken;
        qint64 nowSecs; // trustedNow afterwards, from that same first time
    };
    // Each reply comes a minute after the one before.
    const QList<Reply> replies = {
        {"the first of the run, taken as it comes", 0, true, 0},
        {"a day fast", 24 * 3600, false, 60},
        {"right again: the jump is dropped", 0, true, 120},
        {"a day fast once more", 24 * 3600, false, 180},
        {"a day fast, agreeing", 24 * 3600, true, 24 * 3600 + 240},
        {"put right", 0, false, 24 * 3600 + 300},
        {"put right, agreeing", 0, true, 360},
        {"a jump within the bound", 4 * 60, true, 420 + 4 * 60},
        {"an hour slow", -3600 + 4 * 60, false, 480 + 4 * 60},
        {"two hours slow: far from both", -7200 + 4 * 60, false, 540 + 4 * 60},
        {"two hours slow, agreeing", -7200 + 4 * 60, true, 600 - 7200 + 4 * 60},
    };
    TrustedClock clock;
    qb::test::FakeClock wall(utc(10));
    const QDateTime first = utc(10);
    qint64 elapsed = 0;
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(clock.acceptServerTime(first.addSecs(r.offsetSecs + elapsed), wall), r.taken);
        EXPECT_EQ(clock.trustedNow(wall), first.addSecs(r.nowSecs));
        wall.advance(60 * 1000);
        elapsed += 60;
    }
}

TEST(TrustedClock, ReadsServerTexts) {
    TrustedClock clock;
    const qb::test::FakeClock wall(utc(10));
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2026-03-02T10:00:00Z"), wall));
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2026-03-02T11:02:00+01:00"), wall));
    EXPECT_EQ(clock.time(), utc(10, 2));
    // A text that names no zone does not say which time it means.
    EXPECT_FALSE(clock.acceptServerTime(QStringLiteral("2026-03-02T10:03:00"), wall));
    EXPECT_FALSE(clock.acceptServerTime(QStringLiteral("soon"), wall));
    EXPECT_EQ(clock.time(), utc(10, 2));
}

TEST(TrustedClock, AKeptTimeHoldsUntilAServerSpeaks) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(9));
    EXPECT_EQ(clock.trustedNow(wall), utc(9));

    clock.set(utc(12));
    EXPECT_EQ(clock.trustedNow(wall), utc(12)); // the computer's clock is behind the last server time
    clock.set(utc(8));                          // a kept value is set as it is
    EXPECT_EQ(clock.time(), utc(8));
    EXPECT_EQ(clock.trustedNow(wall), utc(9));

    clock.set(std::nullopt);
    EXPECT_FALSE(clock.time().has_value());
}

// The first server time of a run is weighed against the time kept from the
// last run, moved on by the computer's clock since it was taken (never
// back), or, without that reading, against the later of the two.
TEST(TrustedClock, TheFirstReplyOfARunIsWeighedAgainstTheKeptTime) {
    struct Case {
        const char* name;
        std::optional<QDateTime> keptOnWall; // the computer's clock when it was taken
        QDateTime wallNow;                   // the computer's clock now
        QDateTime reply;
        bool taken;
    };
    const QDateTime kept = utc(9);
    const QList<Case> cases = {
        {"right, an hour on", utc(9), utc(10), utc(10, 2), true},
        {"a day fast", utc(9), utc(10), utc(10).addDays(1), false},
        {"before the kept time", utc(9), utc(10), utc(8), false},
        {"right, the computer's clock two hours slow all along", utc(7), utc(8), utc(10), true},
        {"the computer's clock set back since: no time known to have passed", utc(9), utc(6), utc(9, 3), true},
        {"the same, and the reply an hour on", utc(9), utc(6), utc(10), false},
        {"no reading: the later of the kept time and the wall clock", std::nullopt, utc(10), utc(10, 1), true},
        {"no reading, a computer's clock behind", std::nullopt, utc(6), utc(9, 2), true},
        {"no reading, a day fast", std::nullopt, utc(10), utc(10).addDays(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustedClock clock;
        qb::test::FakeClock wall(c.wallNow);
        clock.set(kept, c.keptOnWall);
        EXPECT_EQ(clock.acceptServerTime(c.reply, wall), c.taken);
        EXPECT_EQ(clock.time(), c.taken ? c.reply : kept);
    }

    // With nothing kept, the first reply is taken as it comes, and what is
    // taken is kept with the computer's clock of the moment.
    TrustedClock fresh;
    qb::test::FakeClock wall(utc(10));
    EXPECT_TRUE(fresh.acceptServerTime(utc(10).addDays(1), wall));
    EXPECT_EQ(fresh.takenOnWall(), utc(10));
}

// A far reply waits for another witness: the replies of one pass from one
// server say the same thing and never agree; a later pass, or a reply
// named by nobody, is another witness.
TEST(TrustedClock, RepliesOfOneWitnessNeverAgree) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(10));
    clock.set(utc(10), utc(10));
    const QDateTime dayFast = utc(10).addDays(1);
    const QString pass1 = QStringLiteral("Quillbrook online #1");
    EXPECT_FALSE(clock.acceptServerTime(dayFast, wall, pass1));
    wall.advance(1000);
    EXPECT_FALSE(clock.acceptServerTime(dayFast.addSecs(1), wall, pass1));
    wall.advance(1000);
    EXPECT_FALSE(clock.acceptServerTime(dayFast.addSecs(2), wall, pass1));
    EXPECT_EQ(clock.trustedNow(wall), utc(10, 0).addSecs(2));
    wall.advance(60 * 1000);
    EXPECT_TRUE(clock.acceptServerTime(dayFast.addSecs(62), wall, QStringLiteral("Quillbrook online #2")));
    EXPECT_EQ(clock.trustedNow(wall), dayFast.addSecs(62));

    // Put right: the exam server in the same pass is another witness, and
    // so is a reply named by nobody.
    const QString pass3 = QStringLiteral("Quillbrook online #3");
    EXPECT_FALSE(clock.acceptServerTime(wall.nowUtc(), wall, pass3));
    EXPECT_TRUE(clock.acceptServerTime(wall.nowUtc(), wall, QStringLiteral("the school's exam server #3")));
    EXPECT_FALSE(clock.acceptServerTime(wall.nowUtc().addDays(1), wall));
    EXPECT_TRUE(clock.acceptServerTime(wall.nowUtc().addDays(1), wall));
}

TEST(TrustedClock, UnsignedTimesLeadTheWallClockByADayAtMost) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(10));
    const QDateTime dayAhead = utc(10).addSecs(24 * 3600);

    // A reply of 2099 is cut to a day past this computer's clock.
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2099-01-01T00:00:00Z"), wall));
    EXPECT_EQ(clock.time(), dayAhead);
    EXPECT_EQ(clock.trustedNow(wall), dayAhead);
    wall.advance(3600 * 1000);
    EXPECT_EQ(clock.trustedNow(wall), dayAhead.addSecs(3600));

    // A signed time may go further, and back, alone.
    const QDateTime signedTime = utc(11).addDays(30);
    EXPECT_TRUE(clock.acceptSignedTime(signedTime, wall));
    EXPECT_EQ(clock.trustedNow(wall), signedTime);
    EXPECT_TRUE(clock.acceptSignedTime(utc(11), wall));
    EXPECT_EQ(clock.trustedNow(wall), utc(11));
}
