#include "quillbrook/core/time_text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace qb {
namespace {

QDateTime utc(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

TEST(TimeText, LagosIsUtcPlusOneReadFieldByField) {
    const QDateTime lagosTime = lagos(utc(2026, 1, 4, 23, 30));
    EXPECT_EQ(lagosTime.date(), QDate(2026, 1, 5));
    EXPECT_EQ(lagosTime.time(), QTime(0, 30));
    // A time given in another zone means the same moment.
    const QDateTime tokyo(QDate(2026, 1, 5), QTime(8, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(lagos(tokyo).time(), QTime(0, 30));
}

TEST(TimeText, ClockAndWhen) {
    EXPECT_EQ(clockTime(utc(2026, 1, 5, 8, 5)), QStringLiteral("9:05"));
    EXPECT_EQ(clockTime(utc(2026, 1, 5, 22, 59)), QStringLiteral("23:59"));
    EXPECT_EQ(clockTime(utc(2026, 1, 5, 23, 0)), QStringLiteral("0:00"));
    EXPECT_EQ(whenText(utc(2026, 1, 5, 8, 5)), QStringLiteral("Mon 5 Jan, 9:05"));
    // Late on New Year's Eve in UTC is already the new year in Lagos.
    EXPECT_EQ(whenText(utc(2025, 12, 31, 23, 15)), QStringLiteral("Thu 1 Jan, 0:15"));
    EXPECT_EQ(whenText(utc(2026, 6, 14, 12, 0)), QStringLiteral("Sun 14 Jun, 13:00"));
}

// Every time shown is on the 24-hour clock, whatever the computer's locale
// says (the program sets United States English, whose short format is
// "4:00 PM").
TEST(TimeText, TimesOfDayAreOnTheTwentyFourHourClock) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QTime time;
        const char* shown;
    };
    const Case cases[] = {
        {QTime(0, 0), "0:00"},   {QTime(0, 30), "0:30"},   {QTime(9, 5), "9:05"},
        {QTime(12, 0), "12:00"}, {QTime(16, 0), "16:00"},  {QTime(23, 59, 59), "23:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(timeOfDay(c.time), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(timeOfDay(QTime()), QString());
    // The student's times (Lagos) take the same clock, also past midnight.
    EXPECT_EQ(whenText(utc(2026, 1, 5, 23, 30)), QStringLiteral("Tue 6 Jan, 0:30"));
    EXPECT_EQ(whenText(utc(2026, 1, 5, 15, 0).toOffsetFromUtc(-5 * 3600)), QStringLiteral("Mon 5 Jan, 16:00"));
}

TEST(TimeText, Window) {
    const QDateTime opens = utc(2026, 1, 5, 8, 5);
    EXPECT_EQ(windowText(opens, utc(2026, 1, 5, 10, 0)), QStringLiteral("Mon 5 Jan, 9:05–11:00"));
    // 23:30 UTC is the next Lagos day.
    EXPECT_EQ(windowText(opens, utc(2026, 1, 5, 23, 30)),
              QStringLiteral("Mon 5 Jan, 9:05, closes Tue 6 Jan, 0:30"));
    EXPECT_EQ(windowText(opens, std::nullopt), QStringLiteral("Mon 5 Jan, 9:05"));
    EXPECT_EQ(windowText(std::nullopt, utc(2026, 1, 6, 8, 0)), QStringLiteral("closes Tue 6 Jan, 9:00"));
    EXPECT_EQ(windowText(std::nullopt, std::nullopt), QString());
}

TEST(TimeText, MinutesUsed) {
    const QDateTime start = utc(2026, 1, 5, 9, 0);
    EXPECT_EQ(minutesUsed(start, start.addSecs(600), start.addSecs(3600)), 10);
    EXPECT_EQ(minutesUsed(start, start.addSecs(601), start.addSecs(3600)), 11);
    // Part of a second does not count; the earlier of hand-in and end does.
    EXPECT_EQ(minutesUsed(start, start.addMSecs(60999), start.addSecs(3600)), 1);
    EXPECT_EQ(minutesUsed(start, start.addSecs(7200), start.addSecs(3600)), 60);
    EXPECT_EQ(minutesUsed(start, start, start.addSecs(3600)), 0);
    // A hand-in stamped before the start (a clock set back) is no time used.
    EXPECT_EQ(minutesUsed(start, start.addSecs(-30), start.addSecs(3600)), 0);
}

} // namespace
} // namespace qb
