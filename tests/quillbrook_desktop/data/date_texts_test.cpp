#include "quillbrook_desktop/data/date_texts.h"

#include "quillbrook/core/time_text.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

struct AgoCase {
    const char* name;
    qint64 secondsBefore;  // negative: in the future
    const char* text;
};

class Ago : public ::testing::TestWithParam<AgoCase> {};

TEST_P(Ago, countsWholeUnitsRoundedDown) {
    EXPECT_EQ(ago(kNow.addSecs(-GetParam().secondsBefore), kNow), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Ago,
                         ::testing::Values(AgoCase{"oneSecondAhead", -1, "just now"},
                                           AgoCase{"aDayAhead", -86400, "just now"},
                                           AgoCase{"fiftyNineSeconds", 59, "just now"},
                                           AgoCase{"oneMinute", 60, "1 min ago"},
                                           AgoCase{"justUnderAnHour", 59 * 60 + 59, "59 min ago"},
                                           AgoCase{"sixtyMinutes", 3600, "1 h ago"},
                                           AgoCase{"justUnderADay", 23 * 3600 + 59 * 60, "23 h ago"},
                                           AgoCase{"twentyFourHours", 24 * 3600, "yesterday"},
                                           AgoCase{"justUnderTwoDays", 47 * 3600 + 59 * 60, "yesterday"},
                                           AgoCase{"fortyEightHours", 48 * 3600, "2 days ago"},
                                           AgoCase{"aMonth", 31 * 86400 + 5, "31 days ago"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateTexts, shortAndLongDates) {
    const QDateTime wednesday(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(shortDate(wednesday), QStringLiteral("Wed 5 Mar"));
    EXPECT_EQ(longDate(wednesday), QStringLiteral("5 March 2025"));
    const QDateTime newYear(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(shortDate(newYear), QStringLiteral("Thu 1 Jan"));
    EXPECT_EQ(longDate(newYear), QStringLiteral("1 January 2026"));
}

// The program's date and time texts, one table: day-month order, English
// names, the 24-hour clock, never the locale's "3/5/25, 4:00 PM".
TEST(DateTexts, oneStyleForEveryDateAndTime) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QDateTime time;
        const char* dateAndTime;
        const char* dayAndMonth;
        const char* longDate;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 5), QTime(16, 0), Qt::UTC), "Wed 5 Mar, 16:00", "Wednesday 5 March", "5 March 2025"},
        {QDateTime(QDate(2026, 12, 19), QTime(9, 5), Qt::UTC), "Sat 19 Dec, 9:05", "Saturday 19 December",
         "19 December 2026"},
        {QDateTime(QDate(2026, 2, 3), QTime(0, 0), Qt::UTC), "Tue 3 Feb, 0:00", "Tuesday 3 February", "3 February 2026"},
        {QDateTime(QDate(2026, 1, 1), QTime(12, 30), Qt::OffsetFromUTC, 3600), "Thu 1 Jan, 12:30", "Thursday 1 January",
         "1 January 2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateAndTime(c.time), QString::fromUtf8(c.dateAndTime));
        EXPECT_EQ(dayAndMonth(c.time.date()), QString::fromUtf8(c.dayAndMonth));
        EXPECT_EQ(longDate(c.time.date()), QString::fromUtf8(c.longDate));
        EXPECT_EQ(longDate(c.time), QString::fromUtf8(c.longDate));
    }
    EXPECT_EQ(dateAndTime(QDateTime()), QString());
    EXPECT_EQ(dayAndMonth(QDate()), QString());
}

TEST(DateTexts, readTheFieldsAsTheyAreAndShowLagosDaysWhenGivenLagosTimes) {
    // 23:30 UTC on Tuesday is already Wednesday in Lagos.
    const QDateTime lateTuesday(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(shortDate(lateTuesday), QStringLiteral("Tue 4 Mar"));
    EXPECT_EQ(shortDate(lagos(lateTuesday)), QStringLiteral("Wed 5 Mar"));
    EXPECT_EQ(longDate(lagos(lateTuesday)), QStringLiteral("5 March 2025"));
    // No zone is converted: a value carrying its own offset reads as written.
    const QDateTime plusFive(QDate(2025, 3, 5), QTime(2, 0), Qt::OffsetFromUTC, 5 * 3600);
    EXPECT_EQ(shortDate(plusFive), QStringLiteral("Wed 5 Mar"));
}

} // namespace
} // namespace qb
