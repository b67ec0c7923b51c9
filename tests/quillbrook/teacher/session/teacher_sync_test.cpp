// The teacher's sync driver: one loop, its passes, the fallback to the exam
// server, the outcomes and the timers.
#include "testkit/teacher_session.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeService;
using test::runTask;
using test::TeacherSession;

// An address where nothing answers.
const QString kNobodyHome = QStringLiteral("http://127.0.0.1:9");

TEST(TeacherSyncTest, RequestsDuringAPassGiveOneMorePassWithoutPacks) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    const int packLists = session.requestsTo("/packs");
    const qsizetype before = session.routes->syncBodies().size();

    int arrived = 0;
    session.routes->onSync = [&](const Json&) {
        if (++arrived == 1)
            for (int i = 0; i < 3; ++i) spawn(app.sync(), "asking again");
    };
    runTask(app.sync());
    EXPECT_EQ(session.routes->syncBodies().size(), before + 2);
    EXPECT_EQ(session.requestsTo("/packs"), packLists + 1);
    EXPECT_FALSE(app.syncRunning());

    // A pass that ends offline or in error runs none more.
    int passes = 0;
    QObject::connect(&app, &TeacherApp::changed, [&] {
        if (app.syncStatus() == SyncStatus::syncing && app.syncFraction() == 0.05) ++passes;
    });
    for (const auto& fault : {FakeService::Reply{.dropConnection = true},
                              FakeService::Reply::json(Json{{"message", "Broken."}}, 500)}) {
        arrived = 0;
        passes = 0;
        session.routes->onSync = [&](const Json&) {
            if (++arrived == 1) spawn(app.sync(false), "asking again");
        };
        session.routes->answer = [&](const Json&) { return std::optional(fault); };
        runTask(app.sync(false));
        EXPECT_EQ(passes, 1);
        EXPECT_NE(app.syncStatus(), SyncStatus::idle);
        EXPECT_FALSE(app.syncRunning());
    }
}

TEST(TeacherSyncTest, WithNeitherTokenNothingRuns) {
    TeacherSession session;
    TeacherApp& app = session.open(std::nullopt, session.link());
    runTask(app.sync());
    EXPECT_FALSE(app.syncRunning());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.syncFraction(), 0);
    EXPECT_TRUE(session.service.requests().isEmpty());
    EXPECT_TRUE(session.serverRoutes().syncBodies().isEmpty());
}

TEST(TeacherSyncTest, AnUnreachableServiceSendsTheExchangeToTheSignedInExamServer) {
    TeacherSession session;
    session.serverRoutes().school = Json{{"scoreloft", true}};
    session.serverRoutes().rosterHash = "lab";
    TeacherApp& app = session.make(kNobodyHome, session.link());
    runTask(app.start());
    runTask(app.acceptExamServerLogin(Json{{"token", session.examServer().token()}, {"exam_server", true}}));
    ASSERT_TRUE(app.db()->dirtyQuestions().isEmpty());
    TQuestion question = test::teacherQuestion("q-lab");
    app.db()->editQuestion(question);
    TMaterial note = test::teacherMaterial("m-1");
    app.db()->editMaterial(note);

    std::vector<double> fractions;
    QObject::connect(&app, &TeacherApp::changed, [&] {
        if (app.syncStep() == TeacherApp::stepCarry()) fractions.push_back(app.syncFraction());
    });
    runTask(app.acceptLogin(session.loginReply()));
    session.settle(app);

    ASSERT_EQ(session.serverRoutes().syncBodies().size(), 1);
    const Json& body = session.serverRoutes().syncBodies().first();
    EXPECT_EQ(body["questions"].size(), 1);
    EXPECT_FALSE(body.contains("materials"));
    EXPECT_FALSE(body.contains("app_errors"));
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_TRUE(app.syncedOnServer());
    EXPECT_FALSE(app.syncProblem());
    EXPECT_EQ(app.syncServer(), TeacherApp::examServerName());
    EXPECT_EQ(app.syncFraction(), 1);
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.front(), 0.85);
    EXPECT_EQ(session.serverRoutes().carryStatusReads(), 1);
    EXPECT_TRUE(session.serverRoutes().scorePosts().isEmpty());
    EXPECT_EQ(session.serverRoutes().bookFetches(), 0);
    // The exam server's cursor is its own, and its "school" is not taken.
    EXPECT_EQ(app.db()->cursor("server:101"), 1);
    EXPECT_EQ(app.db()->cursor("central"), 0);
    EXPECT_FALSE(app.db()->get("school"));
    EXPECT_EQ(app.db()->get("roster_hash"), "lab");
    EXPECT_EQ(app.pendingCount(), 1); // the note waits for the service
}

TEST(TeacherSyncTest, AnUncheckedCertificateFallsBackWithItsMessage) {
    TeacherSession session;
    FakeService tls;
    ASSERT_TRUE(tls.listen(true));
    {
        TeacherApp& app = session.make(tls.baseUrl().toString(), session.link());
        runTask(app.start());
        runTask(app.acceptExamServerLogin(Json{{"token", session.examServer().token()}, {"exam_server", true}}));
        runTask(app.acceptLogin(session.loginReply()));
        session.settle(app);
        EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
        EXPECT_TRUE(app.syncedOnServer());
        EXPECT_EQ(app.syncProblem(), ApiException::certificate().message());
        EXPECT_EQ(session.serverRoutes().syncBodies().size(), 1);
        session.close(app);
    }
    // Without an exam server: an error with that message and no detail.
    TeacherApp& alone = session.open(tls.baseUrl().toString());
    session.settle(alone);
    EXPECT_EQ(alone.syncStatus(), SyncStatus::error);
    EXPECT_EQ(alone.syncProblem(), ApiException::certificate().message());
    EXPECT_FALSE(alone.syncProblemDetail());
}

TEST(TeacherSyncTest, AnExamServerThatSignsTheTeacherOutLosesItsTokenAndThePassEndsOffline) {
    TeacherSession session;
    TeacherApp& app = session.open(std::nullopt, session.link());
    runTask(app.acceptExamServerLogin(Json{{"token", "not-the-servers"}, {"exam_server", true}}));
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::offline);
    EXPECT_FALSE(app.examLink()->client().token());
    EXPECT_FALSE(runTask(session.secrets.read("exam_server_token:101")));
    EXPECT_EQ(session.signOuts, 0);
}

TEST(TeacherSyncTest, AServiceSignOutDropsTheTokenAndCallsTheSignOutOnce) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    session.service.setToken("another-device");
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.syncProblem(), "You were signed out of Quillbrook online. Sign in again to send your work.");
    EXPECT_FALSE(app.api().token());
    EXPECT_FALSE(runTask(session.secrets.read("api_token")));
    EXPECT_TRUE(test::waitUntil([&] { return session.signOuts == 1; }));
    runTask(app.sync());
    EXPECT_EQ(session.signOuts, 1);
    EXPECT_TRUE(app.signedIn()); // the staff is still known until the manager closes the session
}

TEST(TeacherSyncTest, AnEleventhErrorRecordDropsTheOldest) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    session.routes->answer = [](const Json&) {
        return std::optional(FakeService::Reply::json(Json{{"message", "The sync broke."}}, 500));
    };
    const QDateTime start = session.clock.nowUtc();
    for (int i = 0; i < 11; ++i) {
        session.clock.advance(1000);
        runTask(app.sync(false));
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_EQ(app.syncProblem(), "The sync broke.");
        EXPECT_FALSE(app.syncProblemDetail());
    }
    const Json errors = app.syncErrors();
    ASSERT_EQ(errors.size(), 10);
    EXPECT_EQ(errors.front()["at"], Json(isoUtc(start.addSecs(2))));
    EXPECT_EQ(errors.back()["at"], Json(isoUtc(start.addSecs(11))));
    EXPECT_EQ(errors.back()["step"], Json(TeacherApp::stepExchange()));
    EXPECT_EQ(errors.back()["server"], Json(TeacherApp::serviceName()));

    // They go up with the next exchange and are then forgotten.
    session.routes->answer = nullptr;
    runTask(app.sync(false));
    EXPECT_EQ(session.routes->syncBodies().last()["app_errors"].size(), 10);
    EXPECT_TRUE(app.syncErrors().empty());
    EXPECT_FALSE(app.db()->get("sync_errors"));
}

TEST(TeacherSyncTest, ChangesWithinTheDebounceGiveOneSyncAfterTheLast) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    const qsizetype before = session.routes->syncBodies().size();
    TQuestion question = test::teacherQuestion("q-1");
    app.db()->editQuestion(question);
    app.changedHere();
    app.changedHere(); // the second change restarts the wait
    EXPECT_FALSE(app.syncRunning());
    EXPECT_EQ(session.tickers.fire(3000), 1);
    session.settle(app);
    EXPECT_EQ(session.routes->syncBodies().size(), before + 1);
    EXPECT_EQ(session.tickers.fire(3000), 0);
    EXPECT_EQ(app.pendingCount(), 0);
}

TEST(TeacherSyncTest, TheRetryRunsOnlyWhileRecordsWaitAndAStaffIsKnown) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    EXPECT_FALSE(session.tickers.active(300000));

    session.routes->answer = [](const Json&) { return std::optional(FakeService::Reply{.dropConnection = true}); };
    TQuestion question = test::teacherQuestion("q-1");
    app.db()->editQuestion(question);
    runTask(app.sync(false));
    EXPECT_EQ(app.syncStatus(), SyncStatus::offline);
    EXPECT_TRUE(session.tickers.active(300000));

    session.routes->answer = nullptr;
    EXPECT_EQ(session.tickers.fire(300000), 1);
    session.settle(app);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_FALSE(session.tickers.active(300000));
}

TEST(TeacherSyncTest, WithRecordsWaitingAndNoStaffTheRetryTicksWithoutSyncing) {
    TeacherSession session;
    {
        TeacherApp& app = session.open();
        TQuestion question = test::teacherQuestion("q-1");
        app.db()->editQuestion(question);
        session.close(app);
    }
    runTask(session.secrets.write("api_token", session.service.token()));
    TeacherApp& app = session.open();
    EXPECT_FALSE(app.signedIn());
    session.settle(app); // the start's own sync
    TQuestion again = test::teacherQuestion("q-2");
    app.db()->editQuestion(again);
    session.routes->answer = [](const Json&) { return std::optional(FakeService::Reply{.dropConnection = true}); };
    runTask(app.sync(false));
    session.routes->answer = nullptr;
    const qsizetype before = session.routes->syncBodies().size();
    ASSERT_TRUE(session.tickers.active(300000));
    EXPECT_EQ(session.tickers.fire(300000), 1);
    EXPECT_FALSE(app.syncRunning());
    EXPECT_EQ(session.routes->syncBodies().size(), before);
}

TEST(TeacherSyncTest, ASessionDestroyedMidPassLosesNothing) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TQuestion question = test::teacherQuestion("q-crash");
    app.db()->editQuestion(question);
    session.routes->answer = [](const Json&) {
        return std::optional(FakeService::Reply{.delayMs = 60000, .dropConnection = true});
    };
    const qsizetype before = session.routes->syncBodies().size();
    spawn(app.sync(false), "sync");
    ASSERT_TRUE(test::waitUntil([&] { return session.routes->syncBodies().size() == before + 1; }));
    session.drop(app);

    session.routes->answer = nullptr;
    TeacherApp& again = session.open();
    session.settle(again);
    EXPECT_EQ(session.routes->syncBodies().last()["questions"][0]["uuid"], "q-crash");
    EXPECT_EQ(again.pendingCount(), 0);
}

TEST(TeacherSyncTest, AScorePushTheServiceFailsEndsTheSyncInErrorNotSynced) {
    const QString kNoneNamed = QStringLiteral(
        "Scoreloft's answer named none of the sheets sent. They are kept on this computer and go again at the next "
        "sync.");
    struct Case {
        const char* name;
        FakeService::Reply reply;
        QString problem;
    };
    const QList<Case> cases = {
        {"server error", FakeService::Reply::json(Json{{"error", "broken"}}, 500),
         QStringLiteral("The server had a problem. Try again in a few minutes.")},
        {"unreadable", FakeService::Reply::raw("<html>Gateway</html>"),
         QStringLiteral("The server's answer could not be read. Try again in a few minutes.")},
        {"dropped connection", FakeService::Reply{.dropConnection = true},
         QStringLiteral("The connection dropped while sending scores to Scoreloft. They are kept on this computer "
                        "and go at the next sync.")},
        {"too many requests", FakeService::Reply::json(Json{{"error", "busy"}}, 429),
         QStringLiteral("The server is busy. Try again in a few minutes.")},
        {"an empty answer", FakeService::Reply::json(Json::object()), kNoneNamed},
        {"an answer for another sheet",
         FakeService::Reply::json(Json{{"pushes", Json::array({Json{{"uuid", "not-sent"}, {"status", "sent"}}})}}),
         kNoneNamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeacherSession session;
        TeacherApp& app = session.signedIn();
        session.routes->school = Json{{"id", 3}, {"name", "Greenfield College"}, {"scoreloft", true}};
        ScoreDraft draft = test::scoreDraft();
        draft.setRow("t1", "s1", test::normalRow("40"));
        draft.queued = true;
        app.scores()->save(draft);
        const std::optional<QDateTime> syncedBefore = app.lastSyncedAt();
        session.clock.advance(60 * 1000);

        session.routes->scoresAnswer = [&](const Json&, int) { return std::optional(c.reply); };
        runTask(app.sync(false));
        ASSERT_FALSE(session.routes->scorePosts().isEmpty());
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_EQ(app.syncProblem(), c.problem);
        EXPECT_EQ(app.lastSyncedAt(), syncedBefore);
        const Json kept = app.syncErrors();
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back()["step"], "sending scores to Scoreloft");
        // The sheet is still on its way, unanswered.
        const std::optional<ScoreDraft> waiting = app.scores()->draft(draft.key());
        ASSERT_TRUE(waiting && waiting->inflight);
        EXPECT_FALSE(waiting->inflight->contains("accepted"));
        const Json sent = session.routes->scorePosts().first()["sheets"];

        // It goes again as it was, and the pass ends as synced.
        session.routes->scoresAnswer = nullptr;
        runTask(app.sync(false));
        EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
        EXPECT_FALSE(app.syncProblem());
        EXPECT_EQ(app.lastSyncedAt(), session.clock.nowUtc());
        EXPECT_EQ(session.routes->scorePosts().last()["sheets"], sent);
    }
}

TEST(TeacherSyncTest, TheRetryWaitsAsLongAsABusyServerAsks) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TQuestion question = test::teacherQuestion("q-busy");
    app.db()->editQuestion(question);
    session.routes->answer = [](const Json&) {
        return std::optional(FakeService::Reply::json(Json{{"error", "busy"}}, 503).withHeader("Retry-After", "42"));
    };
    runTask(app.sync(false));
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_TRUE(session.tickers.active(42000));
    EXPECT_FALSE(session.tickers.active(300000));

    session.routes->answer = nullptr;
    EXPECT_EQ(session.tickers.fire(42000), 1);
    // After the asked wait, the usual period.
    EXPECT_FALSE(session.tickers.active(42000));
    EXPECT_TRUE(session.tickers.active(300000));
    session.settle(app);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_FALSE(session.tickers.active(300000));
}

// The same reading as the student's: whole seconds of any size or an HTTP
// date, held within a second and half an hour; what reads as neither
// leaves the usual period.
// The rounds of one pass come from one server: a service a day fast in
// each of them is one witness, and the teacher's "now" stays right; the
// next pass that says the same is another, and is followed.
TEST(TeacherSyncTest, TheRoundsOfOnePassAreOneWitnessForTheTrustedClock) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    ASSERT_EQ(app.trustedNow(), session.clock.nowUtc());
    const QDateTime dayFast = session.clock.nowUtc().addDays(1);
    session.service.setNow(dayFast);
    session.routes->more = 2;
    const int before = session.requestsTo("/school/sync");
    runTask(app.sync(false));
    ASSERT_EQ(app.syncStatus(), SyncStatus::idle);
    ASSERT_EQ(session.requestsTo("/school/sync") - before, 3);
    EXPECT_EQ(app.trustedNow(), session.clock.nowUtc());

    runTask(app.sync(false));
    EXPECT_EQ(app.trustedNow(), dayFast);
}

TEST(TeacherSyncTest, RetryAfterIsReadAsServersSendItAndHeldWithinASecondAndHalfAnHour) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    int n = 0;
    for (const test::RetryAfterCase& c : test::retryAfterCases(session.clock.nowUtc(), 300'000)) {
        SCOPED_TRACE(c.name);
        TQuestion question = test::teacherQuestion(QStringLiteral("q-busy-%1").arg(n++));
        app.db()->editQuestion(question);
        session.routes->answer = [&](const Json&) {
            return std::optional(FakeService::Reply::json(Json{{"error", "busy"}}, 503).withHeader("Retry-After", c.header));
        };
        runTask(app.sync(false));
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_TRUE(session.tickers.active(c.waitMs));

        session.routes->answer = nullptr;
        EXPECT_EQ(session.tickers.fire(c.waitMs), 1);
        session.settle(app);
        EXPECT_EQ(app.pendingCount(), 0);
    }
}

} // namespace
} // namespace qb
