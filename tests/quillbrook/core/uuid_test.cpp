#include "quillbrook/core/uuid.h"

#include "testkit/fake_clock.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace qb {
namespace {

const QRegularExpression kV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
const QRegularExpression kV7(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// The 48-bit millisecond timestamp at the front of a v7 UUID.
qint64 stampOf(const QString& uuid) {
    return QString(uuid.left(8) + uuid.mid(9, 4)).toLongLong(nullptr, 16);
}

QDateTime at(int year) { return QDateTime(QDate(year, 3, 1), QTime(10, 0), Qt::UTC); }

TEST(Uuid, V4IsRandomWithVersionAndVariant) {
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = uuidV4();
        ASSERT_TRUE(kV4.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(Uuid, V7SortsByCreationEvenWithinOneMillisecond) {
    // A year no other test uses, so the generator's memory of the last
    // timestamp does not reach into this test.
    test::FakeClock clock(at(2031));
    QStringList made;
    for (int step = 0; step < 3; ++step) {
        // More than the counter's 4096 values in one millisecond.
        for (int i = 0; i < 5000; ++i) made.append(uuidV7(clock));
        clock.advance(1);
    }
    for (const QString& id : made) ASSERT_TRUE(kV7.match(id).hasMatch()) << id.toStdString();
    for (qsizetype i = 1; i < made.size(); ++i)
        ASSERT_LT(made[i - 1], made[i]) << "at " << i;
    EXPECT_EQ(stampOf(made.first()), at(2031).toMSecsSinceEpoch());
    // A counter run out borrows the next millisecond rather than repeating:
    // each millisecond holds 2049 to 4096 UUIDs, so 15000 span 4 to 8 of them.
    EXPECT_GE(stampOf(made.last()), at(2031).toMSecsSinceEpoch() + 3);
    EXPECT_LE(stampOf(made.last()), at(2031).toMSecsSinceEpoch() + 7);
}

TEST(Uuid, V7FollowsTheClockAcrossTimeAndLargeStepsBack) {
    test::FakeClock clock(at(2033));
    const QString first = uuidV7(clock);
    clock.advance(1500);
    const QString later = uuidV7(clock);
    EXPECT_LT(first, later);
    EXPECT_EQ(stampOf(later), at(2033).toMSecsSinceEpoch() + 1500);

    // A small correction backwards keeps the order of what this process made.
    clock.setNow(at(2033).addMSecs(500));
    EXPECT_LT(later, uuidV7(clock));

    // A clock set back by a day is believed.
    clock.setNow(at(2033).addDays(-1));
    const QString dayBefore = uuidV7(clock);
    EXPECT_EQ(stampOf(dayBefore), at(2033).addDays(-1).toMSecsSinceEpoch());
    EXPECT_LT(dayBefore, first);
}

TEST(Clock, FakeClockMovesWhenTold) {
    test::FakeClock clock(at(2030));
    const qint64 mono = clock.monotonicMs();
    clock.advance(2500);
    EXPECT_EQ(clock.nowUtc(), at(2030).addMSecs(2500));
    EXPECT_EQ(clock.monotonicMs(), mono + 2500);
    clock.setNow(at(2029));
    EXPECT_EQ(clock.nowUtc(), at(2029));
    EXPECT_EQ(clock.monotonicMs(), mono + 2500);  // wall-clock changes do not move it
}

TEST(Clock, SystemClockIsUtcAndMonotonic) {
    Clock& clock = Clock::system();
    EXPECT_EQ(&clock, &Clock::system());
    const QDateTime now = clock.nowUtc();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())), 5);
    const qint64 a = clock.monotonicMs();
    EXPECT_LE(a, clock.monotonicMs());
}

} // namespace
} // namespace qb
