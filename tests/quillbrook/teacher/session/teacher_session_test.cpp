// The teacher's session object: opening, sign-ins, links and its small services.
#include "testkit/teacher_session.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;
using test::TeacherSession;

TEST(TeacherSessionTest, ASignInKeepsTheStaffAndRunsTheFirstExchangeOnAnEmptyDatabase) {
    TeacherSession session;
    TeacherApp& app = session.open();
    EXPECT_FALSE(app.signedIn());
    EXPECT_NE(app.packs(), nullptr);
    EXPECT_NE(app.bank(), nullptr);
    EXPECT_NE(app.scores(), nullptr);
    // No token: nothing goes.
    EXPECT_FALSE(app.syncRunning());
    EXPECT_EQ(session.requestsTo("/school/sync"), 0);

    session.routes->school = Json{{"id", 7}, {"name", "Greenfield College"}, {"scoreloft", true}};
    session.routes->rosterHash = "r-1";
    QSignalSpy notices(&app, &TeacherApp::changed);
    runTask(app.acceptLogin(session.loginReply()));
    EXPECT_TRUE(app.signedIn());
    EXPECT_GE(notices.count(), 1);
    session.settle(app);

    ASSERT_EQ(session.routes->syncBodies().size(), 1);
    const Json& first = session.routes->syncBodies().first();
    EXPECT_EQ(test::jsonKeys(first), (std::vector<std::string>{"cursor", "roster_hash", "questions", "assessments"}));
    EXPECT_EQ(first["cursor"], 0);
    EXPECT_TRUE(first["roster_hash"].is_null());
    EXPECT_TRUE(first["questions"].empty());
    EXPECT_TRUE(first["assessments"].empty());

    EXPECT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
    EXPECT_EQ(app.syncFraction(), 1);
    EXPECT_EQ(app.lastSyncedAt(), session.clock.nowUtc());
    EXPECT_EQ(app.db()->get("roster_hash"), "r-1");
    EXPECT_EQ(app.db()->cursor("central"), 1);
    EXPECT_TRUE(app.onTalvero());
    EXPECT_FALSE(app.scoresShown()); // the school does not show the sheets and no draft has work
    EXPECT_EQ(app.db()->getJson("staff"), app.account()->toJson());
    EXPECT_EQ(session.requestsTo("/packs"), 1);
    EXPECT_TRUE(app.syncErrors().empty()) << dumpJson(app.syncErrors()).toStdString();

    // Reopened, it knows the teacher and syncs with the kept token.
    session.close(app);
    TeacherApp& again = session.open();
    EXPECT_TRUE(again.signedIn());
    EXPECT_EQ(again.account()->name, "Mrs Bello");
    EXPECT_EQ(again.lastSyncedAt(), session.clock.nowUtc());
    session.settle(again);
    EXPECT_EQ(session.routes->syncBodies().size(), 2);
    EXPECT_EQ(session.routes->syncBodies().last()["roster_hash"], "r-1");
    EXPECT_EQ(session.routes->syncBodies().last()["cursor"], 1);
}

TEST(TeacherSessionTest, ASignInForAnotherSchoolStartsOnlyTheServiceCursorAgain) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    app.db()->setCursor("central", 40);
    app.db()->setCursor("server:101", 12);

    runTask(app.acceptLogin(session.loginReply(8)));
    session.settle(app);
    EXPECT_EQ(session.routes->syncBodies().last()["cursor"], 0);
    EXPECT_EQ(app.db()->cursor("server:101"), 12);
    EXPECT_EQ(app.account()->schoolId, 8);

    // The same school again keeps its cursor.
    const qint64 cursor = app.db()->cursor("central");
    runTask(app.acceptLogin(session.loginReply(8)));
    session.settle(app);
    EXPECT_EQ(session.routes->syncBodies().last()["cursor"], cursor);
}

TEST(TeacherSessionTest, AMissingResyncMarkerClearsTheCursorsOnceAndAnEarlierDatabaseKeepsItsStaff) {
    TeacherSession session;
    {
        TeacherApp& app = session.open();
        EXPECT_EQ(app.db()->get("resync:v3.147"), "1");
        EXPECT_EQ(app.db()->get("resync:v3.166"), "1");
        app.db()->setCursor("central", 9);
        app.db()->setCursor("server:101", 4);
        app.db()->set("resync:v3.166", std::nullopt);
        app.db()->set("roster_hash", QStringLiteral("kept"));
        // What an earlier session kept: the account nested with its id as
        // text, and the server's time.
        app.db()->set("account", QString::fromUtf8(dumpJson(
                                     Json{{"id", "900"}, {"name", "Mrs Bello"}, {"school", {{"id", 7}, {"name", "GFC"}}}})));
        app.db()->set("server_time", QStringLiteral("2026-03-02T08:00:00.000Z"));
        session.close(app);
    }
    TeacherApp& app = session.open();
    EXPECT_EQ(app.db()->cursor("central"), 0);
    EXPECT_EQ(app.db()->cursor("server:101"), 0);
    EXPECT_EQ(app.db()->get("roster_hash"), "kept");
    EXPECT_EQ(app.db()->get("resync:v3.166"), "1");
    EXPECT_TRUE(app.signedIn());
    ASSERT_TRUE(app.account());
    EXPECT_EQ(app.account()->id, 900);
    EXPECT_EQ(app.account()->schoolId, 7);
    EXPECT_EQ(app.serverTime(), QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    EXPECT_FALSE(app.db()->get("account"));
    EXPECT_FALSE(app.db()->get("server_time"));
    EXPECT_EQ(app.db()->get("trusted_time"), "2026-03-02T08:00:00.000Z");

    app.db()->setCursor("central", 5);
    session.close(app);
    TeacherApp& third = session.open();
    EXPECT_EQ(third.db()->cursor("central"), 5);
}

TEST(TeacherSessionTest, TheExamServerSignInIsForgottenAndLiveExamsFallBackToTheService) {
    TeacherSession session;
    TeacherApp& app = session.open(std::nullopt, session.link());
    EXPECT_EQ(runTask(app.liveClient()), nullptr);

    runTask(app.acceptExamServerLogin(Json{{"token", "e-1"}, {"exam_server", true}}));
    EXPECT_EQ(app.examLink()->client().token(), "e-1");
    // Only an exam-server token: no sync until one is asked for.
    EXPECT_FALSE(app.syncRunning());
    EXPECT_EQ(runTask(app.liveClient()), &app.examLink()->client());

    QSignalSpy notices(&app, &TeacherApp::changed);
    runTask(app.forgetExamServerSignIn());
    EXPECT_EQ(notices.count(), 1);
    EXPECT_FALSE(app.examLink()->client().token());
    EXPECT_FALSE(runTask(session.secrets.read("exam_server_token:101")));
    EXPECT_EQ(runTask(app.liveClient()), nullptr);

    // A linked server that does not answer, and a service token: the service.
    runTask(app.acceptLogin(session.loginReply()));
    session.settle(app);
    test::FakeExamServer gone(QHostAddress(QStringLiteral("127.0.0.3")));
    gone.setIdentity(101);
    const auto server = ExamServer::fromCertificate(QStringLiteral("http://127.0.0.3:9"), session.examServer().certificate(),
                                                    session.service.signingKey().publicKey);
    ASSERT_TRUE(server);
    auto deadLink = std::make_shared<ExamServerLink>(session.service.signingKey().publicKey, *server, session.clock);
    deadLink->setCheckTimeoutMs(500);
    deadLink->client().setToken(QStringLiteral("e-2"));
    runTask(app.adoptExamServer(deadLink));
    EXPECT_EQ(runTask(app.liveClient()), &app.api());
}

TEST(TeacherSessionTest, OnlyAnExamServerReplySayingTrueGivesItsToken) {
    TeacherSession session;
    TeacherApp& app = session.open(std::nullopt, session.link());
    const std::pair<Json, bool> cases[] = {
        {"yes", false}, {1, false}, {nullptr, false}, {Json::object(), false}, {true, true},
    };
    for (const auto& [said, taken] : cases) {
        runTask(app.forgetExamServerSignIn());
        EXPECT_NO_THROW(runTask(app.acceptExamServerLogin(Json{{"token", "e-1"}, {"exam_server", said}})))
            << dumpJson(said).toStdString();
        EXPECT_EQ(app.examLink()->client().token().has_value(), taken) << dumpJson(said).toStdString();
    }
    // The same through a sign-in on the exam server only.
    runTask(app.forgetExamServerSignIn());
    Json reply = session.loginReply();
    reply["exam_server"] = "yes";
    EXPECT_NO_THROW(runTask(app.acceptServerSignIn(reply)));
    EXPECT_FALSE(app.examLink()->client().token());
    session.settle(app);
}

TEST(TeacherSessionTest, RefreshingScoresExplainsWhatStoppedIt) {
    TeacherSession session;
    TeacherApp& app = session.open();
    runTask(app.refreshScores());
    EXPECT_EQ(app.scores()->message(), "Sign in to Quillbrook online to bring your classes from Scoreloft. What you "
                                       "type is kept on this computer.");

    app.api().setToken(session.service.token());
    // Every try dropped (the HTTP client tries a dropped GET twice).
    session.service.route("GET", "/school/scores", test::FakeService::Reply{.dropConnection = true});
    runTask(app.refreshScores());
    EXPECT_EQ(app.scores()->message(),
              "No internet. What you type is kept on this computer and goes to Scoreloft at the next sync.");

    session.service.route("GET", "/school/scores", test::FakeService::Reply::json(Json{{"error", "signed_out"}}, 401));
    runTask(app.refreshScores());
    EXPECT_EQ(app.scores()->message(),
              "You were signed out of Quillbrook online. Sign in again to send your scores.");
    EXPECT_EQ(app.api().token(), session.service.token()); // kept: the scores page does not sign out
    EXPECT_EQ(session.signOuts, 0);

    session.routes = std::make_unique<test::FakeTeacherRoutes>(session.service);
    runTask(app.refreshScores());
    EXPECT_FALSE(app.scores()->message());
    EXPECT_TRUE(app.scores()->book());
}

TEST(TeacherSessionTest, ScoresAreShownOnlyForAScoreloftSchool) {
    TeacherSession session;
    TeacherApp& app = session.open();
    ScoreDraft draft = test::scoreDraft();
    draft.setRow("t1", "s1", test::normalRow("40"));
    app.db()->saveScoreDraft(draft);
    EXPECT_FALSE(app.scoresShown());
    app.db()->setJson("school", Json{{"scoreloft", true}});
    EXPECT_TRUE(app.scoresShown());
    app.db()->deleteScoreDraft(draft.key());
    EXPECT_FALSE(app.scoresShown());
    app.db()->setJson("school", Json{{"scoreloft", true}, {"scoreloft_scores", true}});
    EXPECT_TRUE(app.scoresShown());
}

TEST(TeacherSessionTest, ScoreSheetsWaitWhileTheyHoldUnsentScoresOrAPush) {
    TeacherSession session;
    TeacherApp& app = session.open();
    EXPECT_EQ(app.scoreSheetsWaiting(), 0);
    ScoreDraft draft = test::scoreDraft();
    app.db()->saveScoreDraft(draft); // an empty sheet waits for nothing
    EXPECT_EQ(app.scoreSheetsWaiting(), 0);
    draft.setRow("t1", "s1", test::normalRow("40"));
    app.db()->saveScoreDraft(draft);
    EXPECT_EQ(app.scoreSheetsWaiting(), 1);
    draft.rows = Json::object();
    draft.inflight = Json::object();
    app.db()->saveScoreDraft(draft);
    EXPECT_EQ(app.scoreSheetsWaiting(), 1);
}

} // namespace
} // namespace qb
