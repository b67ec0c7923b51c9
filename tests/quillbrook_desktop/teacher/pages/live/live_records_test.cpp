#include "quillbrook_desktop/teacher/pages/live/live_records.h"
#include "quillbrook_desktop/teacher/pages/live/live_rules.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

LiveRow rowOf(Json data) {
    if (!data.contains("student_id")) data["student_id"] = 7;
    return LiveRow(std::move(data));
}

TEST(LiveExamTest, ReadsTheListStrictly) {
    const QList<LiveExam> exams = readLiveExams(Json{{"assessments",
        Json::array({Json{{"uuid", "a"}, {"title", "Maths"}, {"subject", "Mathematics"}, {"for", "JSS 1A"},
                          {"writing", 3}, {"handed_in", 2}, {"status", nullptr}},
                     Json{{"uuid", "b"}}})}});
    ASSERT_EQ(exams.size(), 2);
    EXPECT_EQ(exams[0].audience, "JSS 1A");
    EXPECT_EQ(exams[0].writing, 3);
    EXPECT_EQ(exams[0].handedIn, 2);
    EXPECT_EQ(exams[1].title, "");
    EXPECT_EQ(exams[1].writing, 0);
    EXPECT_TRUE(readLiveExams(Json::object()).isEmpty());

    for (const Json& bad : {Json{{"title", "no uuid"}}, Json{{"uuid", "a"}, {"title", 3}},
                            Json{{"uuid", "a"}, {"writing", 2.5}}, Json{{"uuid", "a"}, {"writing", "3"}},
                            Json{{"uuid", "a"}, {"status", 1}}})
        EXPECT_THROW(LiveExam::fromJson(bad), JsonError) << dumpJson(bad).toStdString();
    EXPECT_THROW(readLiveExams(Json{{"assessments", Json::array({1})}}), JsonError);
}

TEST(LiveRowTest, GettersAndTheirDefaults) {
    const LiveRow bare = rowOf(Json::object());
    EXPECT_EQ(bare.status(), "not_started");
    EXPECT_FALSE(bare.live());
    EXPECT_EQ(bare.name(), "");
    EXPECT_EQ(bare.answered(), std::nullopt);
    EXPECT_EQ(bare.computer(), std::nullopt);
    EXPECT_TRUE(rowOf(Json{{"status", "paused"}}).live());

    // Flags count only the JSON value true.
    for (const Json& v : {Json("true"), Json(1), Json(nullptr)}) {
        const LiveRow row = rowOf(Json{{"connected", v}, {"in_app", v}, {"blocked", v}, {"locked", v}, {"exit_ready", v}});
        EXPECT_FALSE(row.connected() || row.inApp() || row.blocked() || row.locked() || row.exitReady());
    }
    const LiveRow set = rowOf(Json{{"connected", true}, {"in_app", true}, {"blocked", true}, {"locked", true},
                                   {"exit_ready", true}, {"computer", "LAB-3"}, {"watching", Json{{"by", "Mr Musa"}}}});
    EXPECT_TRUE(set.connected() && set.inApp() && set.blocked() && set.locked() && set.exitReady());
    EXPECT_EQ(set.computer(), "LAB-3");
    EXPECT_TRUE(set.watching().has_value());

    // Never failing on the two loose getters.
    EXPECT_EQ(rowOf(Json{{"computer", ""}}).computer(), std::nullopt);
    EXPECT_EQ(rowOf(Json{{"computer", 4}}).computer(), std::nullopt);
    EXPECT_EQ(rowOf(Json{{"watching", "Mr Musa"}}).watching(), std::nullopt);
    // The strict ones do.
    EXPECT_THROW(rowOf(Json{{"answered", "3"}}).answered(), JsonError);
    EXPECT_THROW(rowOf(Json{{"name", 3}}).name(), JsonError);
}

TEST(LiveRowsReplyTest, ReadsRowsProctorAndNotices) {
    const LiveRowsReply empty = LiveRowsReply::fromJson(Json::object());
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.proctor.watch, "off");
    EXPECT_FALSE(empty.proctor.pictures);
    EXPECT_TRUE(empty.notices.isEmpty());

    const LiveRowsReply reply = LiveRowsReply::fromJson(Json{
        {"rows", Json::array({Json{{"student_id", 1}}, Json{{"name", "no id"}}, Json{{"student_id", "2"}},
                              Json{{"student_id", 3.0}}, Json{{"student_id", 4}, {"status", "writing"}}})},
        {"proctor", Json{{"watch", "camera"}, {"pictures", true}}},
        {"notices", Json::array({Json{{"text", "Read kg as g"}}, "stray text", Json{{"text", "Two"}, {"by", "Mr Musa"}}})}});
    ASSERT_EQ(reply.rows.size(), 2); // rows no request could name are left out
    EXPECT_EQ(reply.rows[1].studentId(), 4);
    EXPECT_TRUE(reply.proctor.withCamera());
    EXPECT_EQ(reply.notices.size(), 2);

    // Any other wrong type fails the reading.
    EXPECT_THROW(LiveRowsReply::fromJson(Json{{"rows", Json::array({Json{{"student_id", 1}, {"seconds_left", "9"}}})}}),
                 JsonError);
    EXPECT_THROW(LiveRowsReply::fromJson(Json{{"rows", Json::array({5})}}), JsonError);
    EXPECT_THROW(LiveRowsReply::fromJson(Json{{"rows", "none"}}), JsonError);
}

TEST(LiveBodiesTest, MinutesOnlyWithAddTimeAndTheNoticeTrimmed) {
    EXPECT_EQ(liveActBody(5, "add_time", 45), (Json{{"student_id", 5}, {"action", "add_time"}, {"minutes", 45}}));
    for (const char* action : {"pause", "resume", "stop_submit", "remove", "block", "unblock", "restart", "allow_exit"})
        EXPECT_FALSE(liveActBody(5, action, 45).contains("minutes")) << action;
    EXPECT_EQ(liveWatchBody(5, true, true), (Json{{"student_id", 5}, {"on", true}, {"camera", true}}));
    EXPECT_EQ(liveWatchBody(5, false), (Json{{"student_id", 5}, {"on", false}}));

    EXPECT_EQ(liveNoticeText("   "), std::nullopt);
    EXPECT_EQ(liveNoticeText("  Question 7: read kg as g \n"), "Question 7: read kg as g");
    EXPECT_EQ(liveNoticeText(QString(400, QLatin1Char('x')))->size(), 300);
}

TEST(LiveRulesTest, ChoosesTheExam) {
    auto exam = [](const char* uuid, qint64 writing) {
        LiveExam e;
        e.uuid = uuid;
        e.writing = writing;
        return e;
    };
    const QList<LiveExam> ab{exam("A", 0), exam("B", 3)};
    EXPECT_EQ(chooseExam(ab, std::nullopt), "B");
    EXPECT_EQ(chooseExam(ab, QString("A")), "A");
    EXPECT_EQ(chooseExam(ab, QString("gone")), "B");
    EXPECT_EQ(chooseExam({exam("A", 0), exam("C", 0)}, QString("gone")), "A");
    EXPECT_EQ(chooseExam({}, QString("A")), std::nullopt);
}

TEST(LiveRulesTest, FiltersCountByStatus) {
    QList<LiveRow> rows;
    for (const Json& r : {Json{{"status", "writing"}, {"connected", true}}, Json{{"status", "paused"}},
                          Json{{"status", "submitted"}}, Json::object(), Json{{"status", "removed"}},
                          Json{{"status", "blocked"}}, Json{{"status", "odd"}}})
        rows.append(rowOf(r));
    QStringList counts;
    for (const LiveFilter& f : liveFilters()) counts << QStringLiteral("%1 %2").arg(f.label).arg(filterCount(f.key, rows));
    EXPECT_EQ(counts, (QStringList{"Everyone 7", "Writing 2", "Not in touch 1", "Handed in 1", "Not started 1", "Removed 2"}));
}

TEST(LiveRulesTest, LinesOfACandidate) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{125, "2:05"}, Case{3725, "62:05"}, Case{59, "0:59"}, Case{0, "0:00"}, Case{-30, "0:00"}})
        EXPECT_EQ(liveClock(c.seconds), c.text);

    EXPECT_EQ(progressLine(rowOf(Json{{"answered", 4}, {"total", 20}, {"seconds_left", 0}})), "4 of 20 answered · 0:00 left");
    EXPECT_EQ(progressLine(rowOf(Json::object())), "0 of ? answered");

    const ContactLine away = contactLine(rowOf(Json{{"last_seen", 40}, {"in_app", true}, {"computer", "LAB-3"},
                                                    {"left_screen", 2}, {"watching", Json::object()}}),
                                         false);
    EXPECT_EQ(away.text, "last seen 40s ago · in the app on LAB-3 · left the screen 2× · watched by a teacher");
    EXPECT_FALSE(away.connected);
    EXPECT_EQ(contactLine(rowOf(Json{{"connected", true}, {"in_app", true}, {"left_screen", 0},
                                     {"watching", Json{{"by", "Mr Musa"}}}}),
                          true)
                  .text,
              "in touch · in the app · you are watching");
    EXPECT_EQ(contactLine(rowOf(Json::object()), false).text, "not in touch yet");

    EXPECT_EQ(scoreLine(rowOf(Json{{"status", "submitted"}, {"score", "14/20"}})), "Score 14/20");
    EXPECT_EQ(scoreLine(rowOf(Json{{"status", "writing"}, {"score", "14/20"}})), std::nullopt);
    EXPECT_EQ(idLine(rowOf(Json{{"class", "JSS 1A"}})), "JSS 1A");

    EXPECT_EQ(noticesLine({Json{{"text", "One"}}, Json{{"text", "Two"}, {"by", "Mr Musa"}}, Json{{"text", "3"}},
                           Json{{"text", "4"}}}),
              "“One” · a teacher   ·   “Two” · Mr Musa   ·   “3” · a teacher");
}

TEST(LiveRulesTest, TheMenuTable) {
    auto keys = [](const Json& data, bool canWatch, bool watched) {
        QStringList out;
        for (const LiveMenuItem& item : liveMenu(rowOf(data), canWatch, watched)) out << item.key;
        return out.join(' ');
    };
    EXPECT_EQ(keys(Json{{"status", "writing"}}, true, false), "watch pause add_time stop_submit remove block restart");
    EXPECT_EQ(keys(Json{{"status", "writing"}}, false, false), "pause add_time stop_submit remove block restart");
    EXPECT_EQ(keys(Json{{"status", "paused"}, {"locked", true}, {"exit_ready", true}}, true, true),
              "unwatch resume add_time stop_submit remove allow_exit block restart");
    EXPECT_EQ(keys(Json{{"status", "writing"}, {"locked", true}}, false, false),
              "pause add_time stop_submit remove block restart");
    EXPECT_EQ(keys(Json{{"status", "submitted"}, {"blocked", true}}, true, false), "unblock restart");
    EXPECT_EQ(keys(Json::object(), true, false), "block");
    EXPECT_EQ(keys(Json::object(), true, true), "unwatch block");
    const QList<LiveMenuItem> menu = liveMenu(rowOf(Json{{"status", "writing"}}), true, false);
    QStringList red;
    for (const LiveMenuItem& item : menu)
        if (item.red) red << item.key;
    EXPECT_EQ(red, (QStringList{"stop_submit", "remove", "block"}));
}

TEST(LiveRulesTest, MinutesBox) {
    for (const char* bad : {"0", "241", "abc", "", "  ", "-5", "4.5", "+5"}) EXPECT_EQ(liveMinutesFrom(bad), std::nullopt) << bad;
    EXPECT_EQ(liveMinutesFrom(" 45 "), 45);
    EXPECT_EQ(liveMinutesFrom("240"), 240);
    EXPECT_EQ(liveMinutesFrom("1"), 1);
}

} // namespace
} // namespace qb
