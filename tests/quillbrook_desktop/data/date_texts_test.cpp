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
