#include "quillbrook_desktop/data/summary.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

Summary summaryOf(const char* json) { return Summary(parseJson(QByteArray(json))); }

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

TEST(Summary, ofNeedsASnapshotWithAnObjectUnderSummary) {
    EXPECT_FALSE(Summary::of(nullptr));
    EXPECT_FALSE(Summary::ofRaw(parseJson(R"({"rules":{}})")));
    EXPECT_FALSE(Summary::ofRaw(parseJson(R"({"summary":[1,2]})")));
    EXPECT_FALSE(Summary::ofRaw(parseJson(R"({"summary":null})")));
    const std::optional<Summary> s = Summary::ofRaw(parseJson(R"({"summary":{"week":{"days":3}}})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->weekDays(), 3);
}

TEST(Summary, ofReadsTheSnapshotsSummary) {
    Json rules{{"daily_set_size", 10},       {"stretch_questions", 2},   {"warmup_after_days", 7},
               {"warmup_size", 5},           {"mistake_intervals", {1}}, {"mistake_clear_after", 2},
               {"streak_day_start_hour", 0}, {"ace_threshold", 0.8},     {"ace_nearly_threshold", 0.65},
               {"ace_topic_window", 30},     {"ace_min_answers", 5},     {"report_reasons", Json::object()}};
    const ProgressSnapshot with =
        ProgressSnapshot::fromJson(Json{{"rules", rules}, {"summary", {{"plan", {{"class", "SS2"}}}}}});
    ASSERT_TRUE(Summary::of(&with));
    EXPECT_EQ(Summary::of(&with)->className(), QStringLiteral("SS2"));
    const ProgressSnapshot without = ProgressSnapshot::fromJson(Json{{"rules", rules}});
    EXPECT_FALSE(Summary::of(&without));
}

TEST(Summary, anEmptySummaryGivesEveryDefault) {
    const Summary s = summaryOf("{}");
    EXPECT_TRUE(s.calendar().isEmpty());
    EXPECT_TRUE(s.history().isEmpty());
    EXPECT_TRUE(s.weeks().isEmpty());
    EXPECT_EQ(s.weekDays(), 0);
    EXPECT_EQ(s.weekQuestions(), 0);
    EXPECT_TRUE(s.subjects().empty());
    EXPECT_TRUE(s.achievements().isEmpty());
    EXPECT_FALSE(s.school());
    EXPECT_FALSE(s.className());
}

TEST(Summary, calendarTurnsOtherValuesIntoText) {
    const Summary s = summaryOf(R"({"calendar":["2025-03-01",20250302,1.5,true,"2025-03-01"]})");
    EXPECT_EQ(s.calendar(), (QSet<QString>{"2025-03-01", "20250302", "1.5", "true"}));
    EXPECT_TRUE(summaryOf(R"({"calendar":"2025-03-01"})").calendar().isEmpty());
}

TEST(Summary, historyRowsTakeTheirDefaults) {
    const Summary s = summaryOf(R"({"history":[
        {"id":"s1","submitted_at":"2025-03-05T10:15:00Z","questions":12.0,"correct":7.9},
        {"id":"s2","mode":"daily","title":"Daily Tessel","questions":10,"correct":10,"score":"A1",
         "submitted_at":"2025-03-06T08:00:00.250+01:00","kind":"daily","subject_id":3}]})");
    const QList<HistoryRow> rows = s.history();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, "s1");
    EXPECT_EQ(rows[0].mode, "practice");
    EXPECT_EQ(rows[0].title, "");
    EXPECT_EQ(rows[0].questions, 12);
    EXPECT_EQ(rows[0].correct, 7);
    EXPECT_FALSE(rows[0].score);
    EXPECT_EQ(rows[0].submittedAt, utc(2025, 3, 5, 10, 15));
    EXPECT_EQ(rows[1].mode, "daily");
    EXPECT_EQ(rows[1].title, "Daily Tessel");
    EXPECT_EQ(rows[1].score, QStringLiteral("A1"));
    EXPECT_EQ(rows[1].submittedAt, utc(2025, 3, 6, 7, 0).addMSecs(250));
}

TEST(Summary, malformedHistoryRowsAreLeftOutAndTheRestKept) {
    const Summary s = summaryOf(R"({"history":[
        {"id":"ok1","submitted_at":"2025-03-05T10:00:00Z"},
        {"submitted_at":"2025-03-05T10:00:00Z"},
        {"id":"noTime"},
        {"id":"badTime","submitted_at":"yesterday"},
        {"id":"noZone","submitted_at":"2025-03-05T10:00:00"},
        {"id":42,"submitted_at":"2025-03-05T10:00:00Z"},
        {"id":"textCount","questions":"ten","submitted_at":"2025-03-05T10:00:00Z"},
        "not an object", 7, null,
        {"id":"ok2","submitted_at":"2025-03-05T11:00:00Z"}]})");
    const QList<HistoryRow> rows = s.history();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, "ok1");
    EXPECT_EQ(rows[1].id, "ok2");
}

TEST(Summary, historyRowFromJsonFailsWithoutItsRequiredKeys) {
    EXPECT_THROW(HistoryRow::fromJson(parseJson(R"({"submitted_at":"2025-03-05T10:00:00Z"})")), JsonError);
    EXPECT_THROW(HistoryRow::fromJson(parseJson(R"({"id":"a"})")), JsonError);
    EXPECT_THROW(HistoryRow::fromJson(parseJson(R"({"id":"a","submitted_at":"5 March"})")), JsonError);
    EXPECT_NO_THROW(HistoryRow::fromJson(parseJson(R"({"id":"a","submitted_at":"2025-03-05T10:00:00Z"})")));
}

TEST(Summary, weeksReadDatesOrDateTimesAndSkipWeeksWithoutAStart) {
    const Summary s = summaryOf(R"({"weeks":[
        {"start":"2025-02-24","accuracy":0.62,"questions":40},
        {"start":"2025-03-03T00:00:00+01:00","accuracy":null},
        {"accuracy":0.9,"questions":5},
        {"start":"2025-03-10","accuracy":"high"},
        {"start":"2025-02-30"}]})");
    const QList<SummaryWeek> weeks = s.weeks();
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks[0].start, utc(2025, 2, 24));
    EXPECT_DOUBLE_EQ(*weeks[0].accuracy, 0.62);
    EXPECT_EQ(weeks[0].questions, 40);
    EXPECT_EQ(weeks[1].start, utc(2025, 3, 2, 23, 0));
    EXPECT_FALSE(weeks[1].accuracy);
    EXPECT_EQ(weeks[1].questions, 0);
}

TEST(Summary, theCurrentWeekTruncatesAndReadsABadValueAsMissing) {
    const Summary s = summaryOf(R"({"week":{"days":4.0,"questions":57.9}})");
    EXPECT_EQ(s.weekDays(), 4);
    EXPECT_EQ(s.weekQuestions(), 57);
    EXPECT_EQ(summaryOf(R"({"week":{"days":"four"}})").weekDays(), 0);
    EXPECT_EQ(summaryOf(R"({"week":[1]})").weekQuestions(), 0);
    EXPECT_EQ(summaryOf(R"({"week":{"days":1e300}})").weekDays(), std::numeric_limits<int>::max());
}

TEST(Summary, subjectsByIdWithExactLowerCaseStates) {
    const Summary s = summaryOf(R"({"subjects":[
        {"id":3,"state":"aced","accuracy":0.91,"coverage":0.5,"readiness":0.7},
        {"id":4,"state":"ACED","accuracy":0.5},
        {"id":5,"state":"not_yet"},
        {"id":6.0,"state":"nearly","coverage":0.25},
        {"id":3,"state":"nearly","accuracy":0.7},
        {"state":"aced"},
        {"id":"7","state":"aced"},
        {"id":8,"accuracy":"most"}]})");
    const auto subjects = s.subjects();
    ASSERT_EQ(subjects.size(), 4u);
    // A later entry with the same id replaces the earlier one.
    EXPECT_EQ(subjects.at(3).state, AceState::nearly);
    EXPECT_DOUBLE_EQ(*subjects.at(3).accuracy, 0.7);
    EXPECT_DOUBLE_EQ(subjects.at(3).coverage, 0.0);
    EXPECT_FALSE(subjects.at(3).readiness);
    EXPECT_FALSE(subjects.at(4).state);
    EXPECT_EQ(subjects.at(5).state, AceState::notYet);
    EXPECT_FALSE(subjects.at(5).accuracy);
    EXPECT_EQ(subjects.at(6).state, AceState::nearly);
    EXPECT_DOUBLE_EQ(subjects.at(6).coverage, 0.25);
}

TEST(Summary, achievementsNeedTheirEarnedDate) {
    const Summary s = summaryOf(R"({"achievements":[
        {"type":"streak_7","title":"A week in a row","detail":"7 days","earned_at":"2025-03-01T09:00:00Z"},
        {"type":"first_set","earned_at":"2025-02-01T09:00:00Z"},
        {"type":"mock_aced","title":"Mock aced"},
        {"type":"bad","earned_at":"1 March"}]})");
    const QList<SummaryAchievement> list = s.achievements();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].type, "streak_7");
    EXPECT_EQ(list[0].title, "A week in a row");
    EXPECT_EQ(list[0].detail, "7 days");
    EXPECT_EQ(list[0].earnedAt, utc(2025, 3, 1, 9));
    EXPECT_EQ(list[1].title, "");
    EXPECT_EQ(list[1].detail, "");
}

TEST(Summary, schoolAndClassComeFromThePlan) {
    const Summary s = summaryOf(R"({"plan":{"school":"Kings College","class":"SS2"}})");
    EXPECT_EQ(s.school(), QStringLiteral("Kings College"));
    EXPECT_EQ(s.className(), QStringLiteral("SS2"));
    EXPECT_FALSE(summaryOf(R"({"plan":{"school":5}})").school());
    EXPECT_FALSE(summaryOf(R"({"plan":"Kings"})").className());
}

} // namespace
} // namespace qb
