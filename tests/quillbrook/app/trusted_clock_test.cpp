#include "quillbrook/app/trusted_clock.h"
#include "testkit/fake_clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace qb;

namespace {

QDateTime utc(int hour, int minute = 0) { return QDateTime(QDate(2026, 3, 2), QTime(hour, minute), Qt::UTC); }

} // namespace

TEST(TrustedClock, OnlyMovesForward) {
    TrustedClock clock;
    const qb::test::FakeClock wall(utc(10));
    EXPECT_FALSE(clock.time().has_value());

    EXPECT_TRUE(clock.acceptServerTime(utc(10), wall));
    EXPECT_FALSE(clock.acceptServerTime(utc(9, 59), wall));
    EXPECT_FALSE(clock.acceptServerTime(utc(10), wall));
    EXPECT_EQ(clock.time(), utc(10));

    // A later time given in another zone is taken, held in UTC.
    const QDateTime lagos(QDate(2026, 3, 2), QTime(11, 30), QTimeZone(3600));
    EXPECT_TRUE(clock.acceptServerTime(lagos, wall));
    EXPECT_EQ(clock.time(), utc(10, 30));
    EXPECT_EQ(clock.time()->timeSpec(), Qt::UTC);

    EXPECT_FALSE(clock.acceptServerTime(QDateTime(), wall));
    EXPECT_EQ(clock.time(), utc(10, 30));
}

TEST(TrustedClock, ReadsServerTexts) {
    TrustedClock clock;
    const qb::test::FakeClock wall(utc(10));
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2026-03-02T10:00:00Z"), wall));
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2026-03-02T12:00:00+01:00"), wall));
    EXPECT_EQ(clock.time(), utc(11));
    // A text that names no zone does not say which time it means.
    EXPECT_FALSE(clock.acceptServerTime(QStringLiteral("2026-03-02T23:00:00"), wall));
    EXPECT_FALSE(clock.acceptServerTime(QStringLiteral("soon"), wall));
    EXPECT_EQ(clock.time(), utc(11));
}

TEST(TrustedClock, SetReplacesAndTrustedNowIsTheLater) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(9));
    EXPECT_EQ(clock.trustedNow(wall), utc(9));

    clock.set(utc(12));
    EXPECT_EQ(clock.trustedNow(wall), utc(12)); // the computer's clock is behind
    clock.set(utc(8));                          // a kept value is set as it is
    EXPECT_EQ(clock.time(), utc(8));
    EXPECT_EQ(clock.trustedNow(wall), utc(9));

    clock.set(std::nullopt);
    EXPECT_FALSE(clock.time().has_value());
}

TEST(TrustedClock, UnsignedTimesLeadTheWallClockByADayAtMost) {
    TrustedClock clock;
    qb::test::FakeClock wall(utc(10));
    const QDateTime dayAhead = utc(10).addSecs(24 * 3600);

    // A reply of 2099 is cut to a day past this computer's clock.
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2099-01-01T00:00:00Z"), wall));
    EXPECT_EQ(clock.time(), dayAhead);
    EXPECT_EQ(clock.trustedNow(wall), dayAhead);
    // The cut moves with the wall clock, and a second such reply adds nothing.
    EXPECT_FALSE(clock.acceptServerTime(QStringLiteral("2099-01-01T00:00:00Z"), wall));
    wall.advance(3600 * 1000);
    EXPECT_TRUE(clock.acceptServerTime(QStringLiteral("2099-01-01T00:00:00Z"), wall));
    EXPECT_EQ(clock.time(), dayAhead.addSecs(3600));

    // A signed time may go further.
    const QDateTime signedTime = utc(10).addDays(30);
    EXPECT_TRUE(clock.acceptSignedTime(signedTime));
    EXPECT_EQ(clock.time(), signedTime);
    EXPECT_FALSE(clock.acceptSignedTime(utc(10)));
}
