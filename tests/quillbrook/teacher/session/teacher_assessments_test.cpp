// The session's services for assessments, marking, rights and the school's data.
#include "testkit/teacher_session.h"

#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;
using test::TeacherSession;

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

TEST(TeacherAssessmentsTest, NewCopiedAndListedAssessments) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    EXPECT_EQ(app.current().seasonId, std::nullopt);
    EXPECT_EQ(app.current().term, 1);
    app.db()->setJson("now", Json{{"season_id", 2026}, {"term", 2}});

    const TAssessment practice = app.newAssessment("practice", 3);
    EXPECT_EQ(practice.durationMinutes, 30);
    EXPECT_EQ(practice.seasonId, 2026);
    EXPECT_EQ(practice.term, 2);
    EXPECT_EQ(practice.authorId, 900);
    EXPECT_EQ(practice.settings, TAssessment::defaultsFor("practice"));
    EXPECT_FALSE(app.assessment(practice.uuid));
    EXPECT_EQ(app.newAssessment("exam", 3).durationMinutes, 40);

    TAssessment released = test::teacherAssessment("rel");
    released.opensAt = kNow.addDays(1);
    released.releasedAt = kNow;
    released.sat = 31;
    released.locked = true;
    released.publish = true;
    released.release = true;
    released.delegateIds = QList<qint64>{41};
    app.db()->takeAssessment(test::serverAssessment(released));
    TAssessment today = test::teacherAssessment("today");
    today.opensAt = kNow;
    app.saveAssessment(today);
    TAssessment unscheduled = test::teacherAssessment("unscheduled");
    app.saveAssessment(unscheduled);

    const TAssessment copy = app.copyAssessment(released);
    EXPECT_EQ(copy.title, "Copy of Week 3 test");
    EXPECT_EQ(copy.version, 0);
    EXPECT_EQ(copy.authorId, 900);
    EXPECT_FALSE(copy.publishedAt);
    EXPECT_FALSE(copy.releasedAt);
    EXPECT_FALSE(copy.publish);
    EXPECT_FALSE(copy.release);
    EXPECT_FALSE(copy.locked);
    EXPECT_EQ(copy.sat, 0);
    EXPECT_EQ(copy.opensAt, released.opensAt);
    EXPECT_EQ(copy.questions, released.questions);
    EXPECT_EQ(copy.delegateIds, released.delegateIds);
    EXPECT_TRUE(app.assessment(copy.uuid)->dirty);

    QStringList order;
    for (const TAssessment& a : app.assessments()) order << a.uuid;
    // Unscheduled first, then the latest opening (the copy opens with "rel").
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[0], "unscheduled");
    EXPECT_TRUE(order.mid(1, 2).contains("rel"));
    EXPECT_EQ(order[3], "today");

    app.releaseResults(*app.assessment("today"));
    EXPECT_TRUE(app.assessment("today")->release);
}

TEST(TeacherAssessmentsTest, DeletingGoesUpOnlyForWhatTheServerHas) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TAssessment local = test::teacherAssessment("local");
    app.db()->editAssessment(local); // never synced: version 0
    TAssessment synced = test::teacherAssessment("synced");
    synced.version = 4;
    app.db()->takeAssessment(test::serverAssessment(synced));
    const int syncs = session.requestsTo("/school/sync");

    QSignalSpy notified(&app, &TeacherApp::changed);
    app.deleteAssessment(local);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_FALSE(app.assessment("local"));
    EXPECT_EQ(session.tickers.fire(3'000), 0); // no sync asked for

    app.deleteAssessment(synced);
    const auto kept = app.assessment("synced");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->deleted);
    EXPECT_TRUE(kept->dirty);
    EXPECT_TRUE(app.assessments().isEmpty());
    EXPECT_EQ(session.tickers.fire(3'000), 1);
    session.settle(app);
    EXPECT_EQ(session.requestsTo("/school/sync"), syncs + 1);
    EXPECT_EQ(session.routes->syncBodies().last()["assessments"][0]["deleted"], true);
}

TEST(TeacherAssessmentsTest, MarksGoToTheNearestHalfAndLocalMarksWin) {
    TeacherSession session;
    TeacherApp& app = session.open();
    struct Case {
        double given;
        double stored;
    };
    for (const Case c : {Case{7.75, 8}, Case{7.7, 7.5}, Case{3.24, 3}, Case{3.25, 3.5}, Case{-1.25, -1.5}}) {
        app.markAnswer("a1", "  Good  ", c.given);
        EXPECT_EQ(app.db()->mark("a1")->marks, c.stored) << c.given;
    }
    EXPECT_EQ(app.db()->mark("a1")->feedback, "Good");
    app.markAnswer("a1", "   ", 2);
    EXPECT_FALSE(app.db()->mark("a1")->feedback);
    EXPECT_EQ(app.db()->pendingMarks().size(), 1);
    EXPECT_TRUE(session.tickers.active(3'000));

    const AnswerMark local = app.markOf("a1", "server's", 9);
    EXPECT_TRUE(local.local);
    EXPECT_EQ(local.marks, 2);
    EXPECT_FALSE(local.feedback);
    const AnswerMark given = app.markOf(std::nullopt, "Well done", 4.5);
    EXPECT_FALSE(given.local);
    EXPECT_EQ(given.marks, 4.5);
    EXPECT_EQ(given.feedback, "Well done");
    EXPECT_FALSE(app.markOf("a2", std::nullopt, std::nullopt).local);

    app.db()->takeResult(test::handIn("h1", "t1", 12, 66));
    EXPECT_EQ(app.results("t1").size(), 1);
    EXPECT_TRUE(app.results("t2").isEmpty());
}

TEST(TeacherAssessmentsTest, RightsFollowTheAuthorTheRoleAndTheDelegates) {
    TeacherSession session;
    TeacherApp& app = session.open();
    TAssessment theirs = test::teacherAssessment("theirs");
    theirs.authorId = 55;
    EXPECT_FALSE(app.canChange(std::nullopt)); // no staff account known
    EXPECT_FALSE(app.canMark(theirs));

    runTask(app.acceptLogin(session.loginReply()));
    session.settle(app);
    EXPECT_TRUE(app.canChange(std::nullopt));
    EXPECT_TRUE(app.canChange(900));
    EXPECT_FALSE(app.canChange(55));
    EXPECT_FALSE(app.canMark(theirs));
    theirs.delegateIds = QList<qint64>{};
    EXPECT_FALSE(app.canMark(theirs));
    theirs.delegateIds = QList<qint64>{12, 900};
    EXPECT_TRUE(app.canMark(theirs));

    app.db()->setJson("roster", Json{{"staff", Json::array({Json{{"id", 55}, {"name", "Mr Okafor"}}})}});
    EXPECT_EQ(app.authorName(std::nullopt), "");
    EXPECT_EQ(app.authorName(900), "You");
    EXPECT_EQ(app.authorName(55), "Mr Okafor");
    EXPECT_EQ(app.authorName(77), "Another teacher");

    Json admin = session.loginReply();
    admin["account"]["role"] = "school_admin";
    runTask(app.acceptLogin(admin));
    session.settle(app);
    EXPECT_TRUE(app.canChange(55));
    theirs.delegateIds.reset();
    EXPECT_TRUE(app.canMark(theirs));
}

TEST(TeacherAssessmentsTest, SchoolDataIsReadFromTheSyncsEntries) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    EXPECT_TRUE(app.subjects().isEmpty());
    EXPECT_TRUE(app.seasons().isEmpty());
    EXPECT_TRUE(app.reminders().isEmpty());
    EXPECT_TRUE(app.roster().classes.isEmpty());
    EXPECT_EQ(app.subjectName(3), "Subject");
    EXPECT_EQ(app.seasonName(std::nullopt), "");

    app.db()->setJson("subjects", Json{{"list", Json::array({Json{{"id", 3}, {"code", "MTH"}, {"name", "Mathematics"}},
                                                            Json{{"id", 4}}})}});
    app.db()->setJson("seasons", Json{{"list", Json::array({Json{{"id", 2026}, {"name", "2025/2026"}}})}});
    app.db()->setJson("reminders",
                      Json{{"list", Json::array({Json{{"uuid", "r1"}, {"starts_on", "2026-03-02"}, {"repeat", "daily"}}})}});
    app.db()->setJson("roster", Json{{"classes", Json::array({Json{{"id", 3}, {"name", "JSS 1"}}})}});

    ASSERT_EQ(app.subjects().size(), 2);
    EXPECT_EQ(app.subjects()[0].code, "MTH");
    EXPECT_EQ(app.subjects()[1].name, "");
    EXPECT_EQ(app.subjectName(3), "Mathematics");
    EXPECT_EQ(app.seasonName(2026), "2025/2026");
    EXPECT_EQ(app.seasonName(1999), "");
    ASSERT_EQ(app.reminders().size(), 1);
    EXPECT_EQ(app.reminders()[0].repeat, "daily");
    EXPECT_EQ(app.roster().classes[0].name, "JSS 1");

    // The sync writes these whole; a malformed one fails the reading.
    app.db()->setJson("subjects", Json{{"list", Json{{"id", 3}}}});
    EXPECT_THROW(app.subjects(), JsonError);
    app.db()->setJson("seasons", Json{{"list", Json::array({Json{{"id", "2026"}, {"name", "x"}}})}});
    EXPECT_THROW(app.seasons(), JsonError);

    const int packLists = session.requestsTo("/packs");
    app.setDownloadSubjects({12, 3});
    EXPECT_EQ(app.db()->getJson("download_subjects"), (Json{{"ids", {3, 12}}}));
    EXPECT_EQ(app.downloadSubjects(), (QSet<qint64>{3, 12}));
    session.settle(app);
    EXPECT_EQ(session.requestsTo("/packs"), packLists + 1); // a sync with packs

    // The trusted time only ever moves "now" forward.
    EXPECT_EQ(app.trustedNow(), session.clock.nowUtc());
    app.trustedClock().set(session.clock.nowUtc().addSecs(600));
    EXPECT_EQ(app.trustedNow(), session.clock.nowUtc().addSecs(600));
    EXPECT_EQ(app.trustedNow().timeSpec(), Qt::UTC);
    app.trustedClock().set(session.clock.nowUtc().addSecs(-600));
    EXPECT_EQ(app.trustedNow(), session.clock.nowUtc());
}

TEST(TeacherAssessmentsTest, HeldByCountsRefusedQuestions) {
    TeacherSession session;
    TeacherApp& app = session.open();
    TAssessment a = test::teacherAssessment("a");
    a.questions = {QuestionRef::ofUuid("q-1"), QuestionRef::ofUuid("q-2"), QuestionRef::ofId(101)};
    EXPECT_EQ(app.heldBy(a), 0);
    for (const char* uuid : {"q-1", "q-2"}) {
        TQuestion q = test::teacherQuestion(uuid);
        app.saveQuestion(q);
    }
    app.db()->refused("questions", "q-1", "The stem is empty.");
    EXPECT_EQ(app.heldBy(a), 1);
}

} // namespace
} // namespace qb
