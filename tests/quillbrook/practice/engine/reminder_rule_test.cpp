#include "quillbrook/practice/engine/reminder_rule.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

QDateTime utc(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

ReminderRule rule(Json extra) {
    Json json = {{"uuid", "r1"}, {"starts_on", "2026-03-02"}}; // a Monday
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return ReminderRule::fromJson(json);
}

TEST(ReminderRule, ReadsItsMembersWithDefaults) {
    const ReminderRule r = rule(Json::object());
    EXPECT_EQ(r.title, "Reminder");
    EXPECT_EQ(r.time, "18:00");
    EXPECT_EQ(r.repeat, "once");
    EXPECT_TRUE(r.days.isEmpty());
    EXPECT_FALSE(r.body);
    EXPECT_FALSE(r.action);
    EXPECT_FALSE(r.endsOn);
    EXPECT_FALSE(r.timetable);
    EXPECT_FALSE(rule({{"timetable", "yes"}}).timetable);
    EXPECT_TRUE(rule({{"timetable", true}}).timetable);
    EXPECT_THROW(ReminderRule::fromJson(Json{{"starts_on", "2026-03-02"}}), JsonError);
    EXPECT_THROW(ReminderRule::fromJson(Json{{"uuid", "x"}}), JsonError);
    EXPECT_THROW(ReminderRule::fromJson(Json{{"uuid", "x"}, {"starts_on", "soon"}}), JsonError);
}

TEST(ReminderRule, RingsAcrossTheLagosMidnight) {
    struct Case {
        const char* name;
        Json rule;
        QDateTime after;
        int horizon;
        QList<QDateTime> rings;
    };
    const Case cases[] = {
        // 23:30 UTC on Sunday 1 March is already Monday 00:30 in Lagos.
        {"daily at 00:15 Lagos, asked just after Lagos midnight", {{"repeat", "daily"}, {"time", "00:15"}},
         utc(3, 1, 23, 30), 1, {utc(3, 2, 23, 15)}},
        {"daily at 00:45 rings the same Lagos night", {{"repeat", "daily"}, {"time", "00:45"}},
         utc(3, 1, 23, 30), 0, {utc(3, 1, 23, 45)}},
        // Friday's 07:05 in Lagos (06:05 UTC) has passed; Saturday and Sunday are skipped.
        {"weekdays skip the weekend", {{"repeat", "weekdays"}, {"time", "7:05"}}, utc(3, 6, 7, 0), 3,
         {utc(3, 9, 6, 5)}},
        {"weekly on Monday and Thursday", {{"repeat", "weekly"}, {"days", {1, 4}}, {"time", "18:00"}},
         utc(3, 2, 0, 0), 7, {utc(3, 2, 17, 0), utc(3, 5, 17, 0), utc(3, 9, 17, 0)}},
        {"once rings on its start date only", {{"repeat", "once"}, {"time", "09:00"}}, utc(2, 20, 0, 0), 14,
         {utc(3, 2, 8, 0)}},
        {"once already past", {{"time", "09:00"}}, utc(3, 2, 9, 0), 14, {}},
        {"stops after the end date", {{"repeat", "daily"}, {"ends_on", "2026-03-03"}}, utc(3, 1, 12, 0), 14,
         {utc(3, 2, 17, 0), utc(3, 3, 17, 0)}},
        {"an unreadable hour is 18, a missing minute 0", {{"repeat", "daily"}, {"time", "x"}}, utc(3, 2, 0, 0), 0,
         {utc(3, 2, 17, 0)}},
        {"a minute without an hour", {{"repeat", "daily"}, {"time", "6"}}, utc(3, 2, 0, 0), 0, {utc(3, 2, 5, 0)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule(c.rule).ringsAfter(c.after, c.horizon), c.rings) << c.name;
    }
}

TEST(ReminderRule, CardsByActionKind) {
    struct Case {
        Json action;
        Json card;
    };
    const Case cases[] = {
        {{{"kind", "study"}, {"params", {{"topic_id", 3}}}},
         {{"type", "link"}, {"kind", "study"}, {"label", "Open"}, {"icon", "book"}, {"params", {{"topic_id", 3}}}}},
        {{{"kind", "start_practice"}, {"label", "Go"}, {"params", {{"subject_id", 7}, {"count", 5}}}},
         {{"type", "link"}, {"kind", "start_practice"}, {"label", "Go"}, {"icon", "book"},
          {"params", {{"count", 5}, {"subject_id", 7}}}}},
        {{{"kind", "start_practice"}},
         {{"type", "link"}, {"kind", "start_practice"}, {"label", "Open"}, {"icon", "book"}, {"params", {{"count", 10}}}}},
        {{{"kind", "start_daily_tessel"}, {"params", {{"x", 1}}}},
         {{"type", "action"}, {"kind", "start_daily_tessel"}, {"label", "Open"}, {"icon", "flame"}, {"params", Json::object()}}},
        {{{"kind", "school_tests"}},
         {{"type", "link"}, {"kind", "open_school_tests"}, {"label", "Open"}, {"icon", "clock"}, {"params", Json::object()}}},
        {{{"kind", "open_page"}, {"params", {{"url", "https://q.example/a"}}}},
         {{"type", "link"}, {"kind", "open_page"}, {"label", "Open"}, {"icon", "arrow-right"},
          {"params", {{"url", "https://q.example/a"}}}}},
        {{{"kind", "something_new"}, {"params", {{"url", "https://q.example/b"}}}},
         {{"type", "link"}, {"kind", "open_url"}, {"label", "Open"}, {"icon", "arrow-right"},
          {"params", {{"url", "https://q.example/b"}}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(rule({{"action", c.action}}).card(), c.card) << c.action.dump();
    EXPECT_FALSE(rule(Json::object()).card());
}

} // namespace
} // namespace qb
