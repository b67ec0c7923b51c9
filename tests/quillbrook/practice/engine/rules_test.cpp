#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/rules.h"
#include "testkit/fake_study_routes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace qb {
namespace {

TEST(Rules, BuiltInSetIsTheDocumentedOne) {
    const Rules& r = Rules::builtIn();
    EXPECT_EQ(r.dailySetSize, 10);
    EXPECT_EQ(r.stretchQuestions, 2);
    EXPECT_EQ(r.warmupAfterDays, 7);
    EXPECT_EQ(r.warmupSize, 5);
    EXPECT_EQ(r.mistakeIntervals, (QList<int>{1, 3, 7, 14, 30}));
    EXPECT_EQ(r.mistakeClearAfter, 2);
    EXPECT_EQ(r.streakDayStartHour, 0);
    EXPECT_DOUBLE_EQ(r.aceThreshold, 0.8);
    EXPECT_DOUBLE_EQ(r.aceNearlyThreshold, 0.65);
    EXPECT_EQ(r.aceTopicWindow, 30);
    EXPECT_EQ(r.aceMinAnswers, 5);
    ASSERT_EQ(r.reportReasons.size(), 6);
    EXPECT_EQ(r.reportReasons.first().first, "wrong_answer");
    EXPECT_EQ(r.reportReasons.last().second, "Something else");
    EXPECT_EQ(r.reasonLabel("missing"), "Something is missing (option, diagram, passage)");
    ASSERT_EQ(r.utme.formats.size(), 2);
    EXPECT_EQ(r.utme.format("full")->minutes, 120);
    EXPECT_EQ(r.utme.format("short")->duration(), "30 min");
    EXPECT_EQ(r.utme.format("full")->duration(), "2 hr");
    EXPECT_FALSE(r.utme.format("long"));
}

TEST(Rules, ServiceRulesAreReadKeyByKeyInTheirOrder) {
    Json json = test::rulesFixture();
    json["daily_set_size"] = 12;
    json["ace_threshold"] = 0.9;
    json["mistake_intervals"] = {2, 5};
    json["report_reasons"] = {{"other", "Something else"}, {"typo", "A typo"}};
    const Rules r = Rules::fromJson(json);
    EXPECT_EQ(r.dailySetSize, 12);
    EXPECT_DOUBLE_EQ(r.aceThreshold, 0.9);
    EXPECT_EQ(r.mistakeIntervals, (QList<int>{2, 5}));
    ASSERT_EQ(r.reportReasons.size(), 2);
    EXPECT_EQ(r.reportReasons[0].first, "other");
    EXPECT_EQ(r.reportReasons[1].second, "A typo");
}

TEST(Rules, AMissingNumericKeyOrReasonsFailsTheSnapshot) {
    for (const char* key : {"daily_set_size", "stretch_questions", "warmup_after_days", "warmup_size",
                            "mistake_intervals", "mistake_clear_after", "streak_day_start_hour", "ace_threshold",
                            "ace_nearly_threshold", "ace_topic_window", "ace_min_answers", "report_reasons"}) {
        Json json = test::rulesFixture();
        json.erase(key);
        EXPECT_THROW(Rules::fromJson(json), SnapshotException) << key;
        Json wrongType = test::rulesFixture();
        wrongType[key] = "ten";
        EXPECT_THROW(Rules::fromJson(wrongType), SnapshotException) << key;
    }
    Json empty = test::rulesFixture();
    empty["mistake_intervals"] = Json::array();
    EXPECT_THROW(Rules::fromJson(empty), SnapshotException);
    Json badHour = test::rulesFixture();
    badHour["streak_day_start_hour"] = 24;
    EXPECT_THROW(Rules::fromJson(badHour), SnapshotException);
}

TEST(Rules, NumbersOutsideTheirRangeFailTheSnapshot) {
    const std::vector<std::pair<Json::json_pointer, Json>> cases = {
        {Json::json_pointer("/papers/seconds_per_question/WAEC"), 1e300},
        {Json::json_pointer("/papers/seconds_per_question/WAEC"), 0},
        {Json::json_pointer("/daily_set_size"), 2147483647},
        {Json::json_pointer("/daily_set_size"), -1},
        {Json::json_pointer("/mistake_clear_after"), 1e12},
        {Json::json_pointer("/ace_threshold"), 1.5},
        {Json::json_pointer("/ace_topic_window"), 4e9},
        {Json::json_pointer("/mistake_intervals/0"), 1e300},
        {Json::json_pointer("/utme/max_options"), 2147483648.0},
        {Json::json_pointer("/utme/formats/0/minutes"), 1e15},
        {Json::json_pointer("/utme/formats/1/english"), -5},
    };
    for (const auto& [at, value] : cases) {
        Json json = test::rulesFixture();
        json[at] = value;
        EXPECT_THROW(Rules::fromJson(json), SnapshotException) << at.to_string() << " = " << value.dump();
    }
}

TEST(Rules, WholeNumbersWrittenAsDoublesAreReadAndBadValuesRefused) {
    const Json asDouble = parseJson(R"({"daily_set_size": 30.0, "warmup_size": 5.0, "streak_day_start_hour": 4.0,
                                         "ace_topic_window": 20.0, "mistake_intervals": [1.0, 3.0]})");
    Json json = test::rulesFixture();
    for (const auto& [key, value] : asDouble.items()) json[key] = value;
    const Rules r = Rules::fromJson(json);
    EXPECT_EQ(r.dailySetSize, 30);
    EXPECT_EQ(r.warmupSize, 5);
    EXPECT_EQ(r.streakDayStartHour, 4);
    EXPECT_EQ(r.aceTopicWindow, 20);
    EXPECT_EQ(r.mistakeIntervals, (QList<int>{1, 3}));

    // Fractions where a whole number belongs, negative sizes and intervals
    // beyond a hundred years cannot be used: the snapshot is refused.
    const std::pair<const char*, const char*> refused[] = {
        {"daily_set_size", "30.5"},         {"daily_set_size", "-1"}, {"warmup_size", "-5.0"},
        {"streak_day_start_hour", "23.5"},  {"ace_topic_window", "-2"}, {"mistake_intervals", "[1, -3]"},
        {"mistake_intervals", "[1, 40000]"},
    };
    for (const auto& [key, value] : refused) {
        Json bad = test::rulesFixture();
        bad[key] = parseJson(value);
        EXPECT_THROW(Rules::fromJson(bad), SnapshotException) << key << " " << value;
    }
}

TEST(Rules, MissingUtmeOrPapersTakeTheBuiltInValues) {
    Json json = test::rulesFixture();
    json.erase("utme");
    json.erase("papers");
    const Rules r = Rules::fromJson(json);
    EXPECT_EQ(r.utme.englishCode, "english");
    EXPECT_EQ(r.utme.maxOptions, 4);
    EXPECT_EQ(r.utme.formats.size(), 2);
    EXPECT_EQ(r.paperMinutes("WAEC", "mathematics", 50), 90);

    Json emptyFormats = test::rulesFixture();
    emptyFormats["utme"]["formats"] = Json::array();
    emptyFormats["utme"]["keys"] = {{"select", {"a", "b", "c", "d", "e"}}, {"next", "x"}};
    const Rules withKeys = Rules::fromJson(emptyFormats);
    EXPECT_EQ(withKeys.utme.formats.size(), 2);
    EXPECT_EQ(withKeys.utme.keys.select.size(), 5);
    EXPECT_EQ(withKeys.utme.keys.next, "X");
    EXPECT_EQ(withKeys.utme.keys.submit, "S");
}

TEST(Rules, PaperMinutesLooksUpBodyAndCodeThenBodyThenDefault) {
    struct Case {
        const char* body;
        const char* code;
        int count;
        int minutes;
    };
    const Case cases[] = {
        {"WAEC", "mathematics", 50, 90},  // 108 s each
        {"WAEC", "chemistry", 50, 50},    // 60 s each
        {"JAMB", "physics", 40, 27},      // 26.7 rounded up
        {"BECE", "english", 30, 30},      // default 60
        {"JAMB", "physics", 3, 5},        // at least 5
        {"JAMB", "physics", 0, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::builtIn().paperMinutes(c.body, c.code, c.count), c.minutes) << c.body << c.count;

    Json json = test::rulesFixture();
    json["papers"] = {{"seconds_per_question", {{"WAEC", 30}}}};
    EXPECT_EQ(Rules::fromJson(json).paperMinutes("NECO", "x", 100), 100); // no default: 60

    json["papers"] = {{"seconds_per_question", {{"default", 86400}}}};
    EXPECT_EQ(Rules::fromJson(json).paperMinutes("WAEC", "x", std::numeric_limits<int>::max()), 100000);
}

TEST(ProgressSnapshot, ReadsTheFixtureAndRefusesBadRules) {
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    const ProgressSnapshot s = ProgressSnapshot::fromJson(test::progressFixture(now));
    ASSERT_EQ(s.countdowns().size(), 1);
    EXPECT_EQ(s.countdowns()[0].examBody, "WAEC");
    EXPECT_EQ(s.countdowns()[0].days, 118);
    EXPECT_EQ(s.mistakes().size(), 2);
    EXPECT_EQ(s.seen(103), 4);
    EXPECT_EQ(s.topicResults(2), "0010");
    EXPECT_EQ(s.streak().current, 4);
    EXPECT_EQ(s.streak().lastDay, QDate(2026, 3, 1));
    EXPECT_EQ(s.subjectIds(), QList<qint64>{7});
    EXPECT_TRUE(s.summary().contains("week"));

    // Counts the view adds to must leave room to add.
    for (const char* at : {"/mistakes/0/streak", "/mistakes/1/step", "/streak/current", "/streak/freezes",
                           "/seen/101", "/countdown/0/days", "/mistakes/0/step"}) {
        for (const Json& value : {Json(2147483647), Json(-1e12), Json(-1)}) {
            if (std::string(at) == "/countdown/0/days" && value == Json(-1)) continue;  // days may be past
            Json bad = test::progressFixture(now);
            bad[Json::json_pointer(at)] = value;
            EXPECT_THROW(ProgressSnapshot::fromJson(bad), SnapshotException) << at << " = " << value.dump();
        }
    }

    Json noRules = test::progressFixture(now);
    noRules.erase("rules");
    EXPECT_THROW(ProgressSnapshot::fromJson(noRules), SnapshotException);
    EXPECT_THROW(ProgressSnapshot::fromJson(Json::array()), SnapshotException);
}

} // namespace
} // namespace qb
