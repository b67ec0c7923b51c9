// The student session against the faults of a real computer: a service
// that answers badly, a clock set wrong, packs damaged under it.
#include "quillbrook/app/study_app.h"

#include "quillbrook/app/sitting_store.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/school/school_test.h"
#include "testkit/async.h"
#include "testkit/fake_packs.h"
#include "testkit/faults.h"
#include "testkit/manual_tickers.h"
#include "testkit/study_session.h"

#include "quillbrook/practice/question_bank.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qb {
namespace {

using test::FakeService;
using test::runTask;
using test::StudySession;

class StudySyncFaultsTest : public ::testing::Test {
protected:
    static test::PackBuilder chemistry() {
        test::PackBuilder pack(7);
        pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
            .topic(1, QStringLiteral("Equations"))
            .question(test::choiceQuestion(101, {1}))
            .question(test::choiceQuestion(102, {1}));
        return pack;
    }

    void SetUp() override {
        session.install({chemistry()});
        app = &session.signedIn();
        app->setSchoolTickers(ticks.factory());
    }

    // Finishes a practice sitting with 101 answered right.
    void finishOne(const QString& id) {
        Sitting s;
        s.id = id;
        s.mode = QStringLiteral("practice");
        s.title = QStringLiteral("Chemistry");
        s.questionIds = {101, 102};
        s.answers.insert(101, AnswerDraft{.id = id + QStringLiteral("-a"), .questionId = 101,
                                          .chosenLabel = QStringLiteral("B"), .checked = true});
        s.criteria = Json{{"subject_id", 7}};
        app->finish(s);
    }
    int reportsWaiting() { return int(app->db()->db().scalar("SELECT count(*) FROM reports").value_or(0)); }
    // Waits for the sync a timer or a hand-in started.
    void syncSettles() {
        ASSERT_TRUE(test::waitUntil([&] { return !app->syncRunning(); }));
    }

    StudySession session;
    StudyApp* app = nullptr;
    test::ManualTickers ticks;
};

TEST_F(StudySyncFaultsTest, AReplyThatNamesNothingIsUnreadableAndTakesNothing) {
    struct Case {
        const char* name;
        FakeService::Reply reply;
    };
    const QList<Case> cases = {
        {"empty object", FakeService::Reply::json(Json::object())},
        {"empty list", FakeService::Reply::json(Json::array())},
        {"no sitting list", FakeService::Reply::json(Json{{"reports_accepted", Json::array()},
                                                          {"server_time", "2026-03-02T09:00:00Z"}})},
        {"a sitting list that is not a list", FakeService::Reply::json(Json{{"accepted", "all of them"}})},
    };
    const std::optional<QDateTime> syncedBefore = app->lastSyncedAt();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clock.advance(60 * 1000);
        // One for the pass the first hand-in starts, one for the sync asked.
        session.service.routeOnce("POST", "/sync", c.reply);
        session.service.routeOnce("POST", "/sync", c.reply);
        for (int i = 0; i < 3; ++i) finishOne(QStringLiteral("s-%1-%2").arg(n).arg(i));
        app->report(101, QStringLiteral("typo"), QStringLiteral("A slip."));
        ++n;
        runTask(app->sync());
        EXPECT_EQ(app->syncStatus(), SyncStatus::error);
        EXPECT_EQ(app->syncProblem(), ApiException::badAnswer(200).message());
        EXPECT_EQ(app->pendingCount(), 3 * n);
        EXPECT_EQ(reportsWaiting(), n);
        EXPECT_EQ(app->lastSyncedAt(), syncedBefore);
        EXPECT_EQ(app->history(20).size(), 3 * n);
        for (const HistoryItem& item : app->history(20)) EXPECT_FALSE(item.synced);
    }

    // A reply that says what it took takes it all.
    runTask(app->sync());
    EXPECT_EQ(app->syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app->pendingCount(), 0);
    EXPECT_EQ(reportsWaiting(), 0);
    EXPECT_EQ(session.routes->reportsSent().last().size(), size_t(n)); // every report kept went up
    EXPECT_EQ(app->lastSyncedAt(), session.clock.nowUtc());
}

// A service built from the interface alone answers with the sitting lists,
// the progress and the time, and names no reports: it took them all.
TEST_F(StudySyncFaultsTest, AServiceThatListsNoReportsTakesTheReportsItWasSentAndSyncingGoesOn) {
    session.routes->setNamesReports(false);
    app->report(101, QStringLiteral("typo"), QStringLiteral("A slip."));
    syncSettles();
    EXPECT_EQ(app->syncStatus(), SyncStatus::idle) << app->syncProblem().value_or("").toStdString();
    EXPECT_EQ(reportsWaiting(), 0);

    // Every later sync goes on taking practice results.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        session.clock.advance(60 * 1000);
        const QStringList ids = session.queueSittings(*app, 3, QStringLiteral("r%1-").arg(round));
        app->report(102, QStringLiteral("answer"), QString());
        runTask(app->sync());
        EXPECT_EQ(app->syncStatus(), SyncStatus::idle) << app->syncProblem().value_or("").toStdString();
        EXPECT_EQ(app->pendingCount(), 0);
        EXPECT_EQ(reportsWaiting(), 0);
        for (const QString& id : ids) EXPECT_TRUE(session.routes->sittings().contains(id)) << id.toStdString();
        EXPECT_EQ(app->lastSyncedAt(), session.clock.nowUtc());
    }
}

// A reply that names its lists but none of what went up: the sittings it
// named are applied (none), the reports it carried are taken (it names no
// report list), and the pass is no sync: it says what still waits and is
// tried again a minute on.
TEST_F(StudySyncFaultsTest, AReplyThatTakesNoneOfTheSittingsSentIsNotSyncedAndIsTriedAgain) {
    const Json empty = Json::array();
    struct Case {
        const char* name;
        Json reply;
    };
    const QList<Case> cases = {
        {"empty lists", Json{{"accepted", empty}, {"duplicates", empty}, {"rejected", empty}}},
        {"ids never sent", Json{{"accepted", {"never-sent"}},
                                {"duplicates", {"nor-this"}},
                                {"rejected", {{{"id", "nor-that"}, {"reason", "unknown"}}}},
                                {"server_time", "2026-03-02T09:00:00Z"}}},
        {"one list alone", Json{{"accepted", empty}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clock.advance(60 * 1000);
        const std::optional<QDateTime> syncedBefore = app->lastSyncedAt();
        const QStringList ids = session.queueSittings(*app, 3, QStringLiteral("n%1-").arg(n++));
        SittingStore(*app->db()).addReport(Json{{"id", QStringLiteral("rep-%1").arg(n)}, {"question_id", 101},
                                                {"reason", "typo"}, {"created_at", "2026-03-02T09:00:00Z"}});
        // The report goes with the first request; the second carries the
        // sittings alone.
        session.service.routeOnce("POST", "/sync", FakeService::Reply::json(c.reply));
        session.service.routeOnce("POST", "/sync", FakeService::Reply::json(c.reply));
        runTask(app->sync());
        EXPECT_EQ(app->syncStatus(), SyncStatus::error);
        EXPECT_EQ(app->syncProblem(), QStringLiteral("Quillbrook online did not take the sittings sent to it. 3 sittings "
                                                     "are still waiting on this computer and go up at the next sync."));
        EXPECT_EQ(app->pendingCount(), 3);
        EXPECT_EQ(reportsWaiting(), 0);
        EXPECT_NE(app->lastSyncedAt(), session.clock.nowUtc());
        EXPECT_TRUE(ticks.active(60 * 1000));

        // The retry finds the service taking them.
        EXPECT_EQ(ticks.fire(60 * 1000), 1);
        syncSettles();
        EXPECT_EQ(app->syncStatus(), SyncStatus::idle) << app->syncProblem().value_or("").toStdString();
        EXPECT_EQ(app->pendingCount(), 0);
        for (const QString& id : ids) EXPECT_TRUE(session.routes->sittings().contains(id)) << id.toStdString();
        EXPECT_FALSE(ticks.active(60 * 1000));
        EXPECT_NE(app->lastSyncedAt(), syncedBefore);
    }
}

// Retry-After as servers send it: whole seconds of any size, or an HTTP
// date on the server's clock; held within a second and half an hour.
TEST_F(StudySyncFaultsTest, RetryAfterIsReadAsServersSendItAndHeldWithinASecondAndHalfAnHour) {
    int n = 0;
    for (const test::RetryAfterCase& c : test::retryAfterCases(session.clock.nowUtc(), 60'000)) {
        SCOPED_TRACE(c.name);
        session.service.routeOnce(
            "POST", "/sync", FakeService::Reply::json(Json{{"error", "busy"}}, 503).withHeader("Retry-After", c.header));
        finishOne(QStringLiteral("ra-%1").arg(n++));
        syncSettles();
        EXPECT_EQ(app->syncStatus(), SyncStatus::error);
        EXPECT_TRUE(ticks.active(c.waitMs));
        EXPECT_EQ(ticks.fire(c.waitMs), 1);
        syncSettles();
        EXPECT_EQ(app->syncStatus(), SyncStatus::idle);
        EXPECT_EQ(app->pendingCount(), 0);
    }
}

TEST_F(StudySyncFaultsTest, AServerErrorIsTriedAgainAfterItsRetryAfterElseBackingOffFromAMinute) {
    // Retry-After honoured; then, without one, a minute, two, four.
    session.service.routeOnce("POST", "/sync",
                              FakeService::Reply::json(Json{{"error", "busy"}}, 503).withHeader("Retry-After", "30"));
    for (int i = 0; i < 3; ++i) session.service.routeOnce("POST", "/sync", FakeService::Reply::json(Json(), 500));
    finishOne(QStringLiteral("s-1"));
    syncSettles();
    EXPECT_EQ(app->syncStatus(), SyncStatus::error);
    EXPECT_TRUE(ticks.active(30 * 1000));

    int waited = 30;
    for (const int next : {60, 120, 240}) {
        SCOPED_TRACE(next);
        EXPECT_EQ(ticks.fire(waited * 1000), 1);
        syncSettles();
        EXPECT_EQ(app->syncStatus(), SyncStatus::error);
        EXPECT_EQ(app->pendingCount(), 1);
        EXPECT_FALSE(ticks.active(waited * 1000));
        EXPECT_TRUE(ticks.active(next * 1000));
        waited = next;
    }
    EXPECT_EQ(ticks.fire(240 * 1000), 1);
    syncSettles();
    EXPECT_EQ(app->syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app->pendingCount(), 0);
    EXPECT_FALSE(ticks.active(240 * 1000));

    // A refusal that is not the server's trouble waits for the student.
    session.service.routeOnce("POST", "/sync", FakeService::Reply::json(Json{{"message", "Closed for the term."}}, 422));
    finishOne(QStringLiteral("s-2"));
    syncSettles();
    EXPECT_EQ(app->syncStatus(), SyncStatus::error);
    for (const int wait : {30, 60, 120, 240}) EXPECT_FALSE(ticks.active(wait * 1000));
}

// ---- A clock set wrong ----------------------------------------------------------

TEST_F(StudySyncFaultsTest, SittingsAreStampedOnTheServersTimeWhateverTheComputersClockDoes) {
    struct Case {
        const char* name;
        qint64 shiftSecs;
    };
    const QList<Case> cases = {
        {"set back two hours", -2 * 3600},
        {"five days fast", 5 * 24 * 3600},
        {"three days forward", 3 * 24 * 3600},
    };
    SchoolTest today;
    today.uuid = QStringLiteral("t-today");
    today.opensAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    today.closesAt = QDateTime(QDate(2026, 3, 2), QTime(17, 0), Qt::UTC);
    const QString day = app->today();
    const int streak = app->streak().current;
    QStringList finished;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The computer's clock is right when the sitting starts.
        const QDateTime start = app->trustedNow();
        session.clock.setNow(start);
        const std::optional<Sitting> s = app->startPractice(StudySession::subject(*app, 7), PracticeChoice{.count = 2});
        ASSERT_TRUE(s);
        EXPECT_EQ(s->startedAt, start);

        session.clock.setNow(start.addSecs(c.shiftSecs));
        session.clock.advance(5 * 60 * 1000);
        EXPECT_EQ(app->trustedNow(), start.addSecs(5 * 60));
        EXPECT_EQ(app->today(), day);
        EXPECT_EQ(app->streak().current, streak);
        EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));

        const Sitting done = app->finish(*s);
        EXPECT_EQ(done.submittedAt, start.addSecs(5 * 60));
        finished.prepend(s->id);
        syncSettles();
        ASSERT_TRUE(session.routes->sittings().contains(s->id));
        const Json sent = session.routes->sittings().value(s->id);
        EXPECT_EQ(sent["started_at"], isoUtc(start).toStdString());
        EXPECT_EQ(sent["submitted_at"], isoUtc(start.addSecs(5 * 60)).toStdString());
    }
    // History, newest first, in the order they were handed in.
    QStringList shown;
    for (const HistoryItem& item : app->history(10)) shown << item.id;
    EXPECT_EQ(shown, finished);
}

// The trusted clock follows the service's time both ways, takes no far
// jump on one reply's word, and keeps what it last took across a restart;
// a sitting's length stays the steady clock's through it all.
TEST_F(StudySyncFaultsTest, AServersClockADayFastDoesNotStick) {
    SchoolTest today;
    today.uuid = QStringLiteral("t-today");
    today.opensAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    today.closesAt = QDateTime(QDate(2026, 3, 2), QTime(17, 0), Qt::UTC);
    const QString day = app->today();
    const qint64 dayFast = 24 * 3600;
    // One sync whose reply is `offsetSecs` from the right time, a minute on.
    const auto syncWithServerAt = [&](qint64 offsetSecs) {
        session.clock.advance(60 * 1000);
        session.service.setNow(session.clock.nowUtc().addSecs(offsetSecs));
        runTask(app->sync());
        ASSERT_EQ(app->syncStatus(), SyncStatus::idle);
    };
    const auto onTime = [&] { return std::llabs(app->trustedNow().secsTo(session.clock.nowUtc())) < 5; };

    // One reply a day fast is not taken alone, and a right one drops it.
    syncWithServerAt(dayFast);
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
    EXPECT_EQ(app->today(), day);
    syncWithServerAt(0);
    syncWithServerAt(dayFast);
    EXPECT_TRUE(onTime());

    // A service whose clock is a day fast on every reply is followed...
    syncWithServerAt(dayFast);
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("closed"));
    const std::optional<Sitting> s = app->startPractice(StudySession::subject(*app, 7), PracticeChoice{.count = 2});
    ASSERT_TRUE(s);

    // ...and, put right, followed back once a second reply agrees.
    syncWithServerAt(0);
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("closed"));
    syncWithServerAt(0);
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
    EXPECT_EQ(app->today(), day);

    // The sitting begun meanwhile lasts what the steady clock says.
    session.clock.advance(5 * 60 * 1000);
    const Sitting done = app->finish(*s);
    EXPECT_EQ(done.startedAt->msecsTo(*done.submittedAt), 7 * 60 * 1000);
    syncSettles();

    // Restarted, the session keeps the right time it last took.
    session.close(*app);
    session.clock.advance(60 * 1000);
    session.service.setNow(session.clock.nowUtc());
    app = &session.open();
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
    syncSettles();

    // Closed while the service was a day fast, the next run starts from
    // that time; the service put right is followed back once a second
    // pass agrees, as within a run.
    syncWithServerAt(dayFast);
    syncWithServerAt(dayFast);
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("closed"));
    session.close(*app);
    session.clock.advance(60 * 1000);
    session.service.setNow(session.clock.nowUtc());
    app = &session.open();
    syncSettles();
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("closed"));
    syncWithServerAt(0);
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
    EXPECT_EQ(app->today(), day);
}

// After a restart the first server time is weighed against the time kept
// from the last run, moved on by the computer's clock since; and the
// replies of one pass from one server are one witness. A service a day
// fast in both replies of the opening pass (its "/sync" and the school
// sync it also answers) moves nothing, and today's test stays open.
TEST_F(StudySyncFaultsTest, AfterARestartAnOpeningPassADayFastMovesNothing) {
    SchoolTest today;
    today.uuid = QStringLiteral("t-today");
    today.opensAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    today.closesAt = QDateTime(QDate(2026, 3, 2), QTime(17, 0), Qt::UTC);
    session.service.route("POST", "/school/sync", [&](const FakeService::Request&) {
        return FakeService::Reply::json(Json{{"accepted", Json::array()},
                                             {"rejected", Json::array()},
                                             {"assessments", Json::array()},
                                             {"server_time", isoUtc(session.service.now())}});
    });
    const auto onTime = [&] { return std::llabs(app->trustedNow().secsTo(session.clock.nowUtc())) < 5; };
    const QString day = app->today();
    ASSERT_TRUE(onTime());

    session.close(*app);
    session.clock.advance(10 * 60 * 1000);
    session.service.setNow(session.clock.nowUtc().addSecs(24 * 3600));
    const qsizetype before = session.service.requests().size();
    app = &session.open();
    syncSettles();
    QStringList asked;
    for (const auto& request : session.service.requests().mid(before)) asked << request.path;
    EXPECT_EQ(asked, (QStringList{FakeService::apiPath("/sync"), FakeService::apiPath("/school/sync")}));
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
    EXPECT_EQ(app->today(), day);

    // Put right, the service finds nothing to undo.
    session.clock.advance(60 * 1000);
    session.service.setNow(session.clock.nowUtc());
    runTask(app->sync());
    EXPECT_TRUE(onTime());
    EXPECT_EQ(app->schoolStatus(today), QStringLiteral("open"));
}

TEST(StudyClockTest, BeforeAnyServersTimeAHandInIsNeverBeforeItsStart) {
    StudySession session;
    test::PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Equations"))
        .question(test::choiceQuestion(101, {1}));
    session.install({pack});
    StudyApp& app = session.open(); // not signed in: no server has spoken
    const std::optional<Sitting> s = app.startPractice(StudySession::subject(app, 7), PracticeChoice{.count = 1});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->startedAt, session.clock.nowUtc());
    session.clock.setNow(session.clock.nowUtc().addSecs(-3600));
    const Sitting done = app.finish(*s);
    EXPECT_EQ(done.submittedAt, s->startedAt);
    ASSERT_EQ(app.history(1).size(), 1);
    EXPECT_EQ(app.history(1).first().submittedAt, *s->startedAt);
}

// ---- Packs damaged under the session -------------------------------------------------

TEST_F(StudySyncFaultsTest, APackCutShortUnderARunningSessionNeverBlocksAHandIn) {
    const DeviceIdentity device = runTask(DeviceIdentity::load(session.keystore));
    test::FakePacks served(session.service, *fromBase64(device.publicKey.toUtf8()));
    served.publish(chemistry());

    std::optional<Sitting> s = app->startPractice(StudySession::subject(*app, 7), PracticeChoice{.count = 2});
    ASSERT_TRUE(s);
    for (const qint64 id : s->questionIds)
        s->answers.insert(id, AnswerDraft{.id = QStringLiteral("d%1").arg(id), .questionId = id,
                                          .chosenLabel = QStringLiteral("B"), .checked = true});
    QFile file(app->packs()->pathFor(7, QStringLiteral("full")));
    ASSERT_TRUE(file.resize(4096));

    const Sitting done = app->finish(*s);
    EXPECT_TRUE(done.submittedAt);
    ASSERT_EQ(app->history(1).size(), 1);
    EXPECT_EQ(app->history(1).first().total, 2);
    EXPECT_FALSE(app->activeSitting());
    // Found damaged: it counts as not installed, and the next download
    // brings it whole.
    EXPECT_FALSE(app->packs()->version(7, QStringLiteral("full")));
    syncSettles();
    ASSERT_TRUE(test::waitUntil([&] { return app->packStatus() != PackStatus::downloading; }));
    runTask(app->downloadPacks());
    EXPECT_EQ(app->packStatus(), PackStatus::done);
    EXPECT_EQ(app->packs()->version(7, QStringLiteral("full")), 1);
    EXPECT_EQ(app->bank()->loadMany({101, 102}).size(), 2);
}

TEST_F(StudySyncFaultsTest, APackFolderDeletedUnderARunningSessionIsDownloadedAgain) {
    const DeviceIdentity device = runTask(DeviceIdentity::load(session.keystore));
    test::FakePacks served(session.service, *fromBase64(device.publicKey.toUtf8()));
    served.publish(chemistry());
    ASSERT_EQ(app->packs()->version(7, QStringLiteral("full")), 1);
    ASSERT_TRUE(QDir(session.packFolder()).removeRecursively());

    EXPECT_FALSE(app->packs()->version(7, QStringLiteral("full")));
    runTask(app->downloadPacks());
    EXPECT_EQ(app->packStatus(), PackStatus::done);
    EXPECT_TRUE(QFile::exists(app->packs()->pathFor(7, QStringLiteral("full"))));
    EXPECT_EQ(app->packs()->version(7, QStringLiteral("full")), 1);
    EXPECT_EQ(StudySession::subject(*app, 7).questionCount, 2);
}

// A damaged page of app.db that the open does not read, met by the
// service's sync or by the school's: the session ends at once, says so
// without promising that anything goes up, and sends nothing more.
TEST_F(StudySyncFaultsTest, DamageASyncMeetsEndsTheSessionAndNothingMoreGoesUp) {
    for (const char* table : {"reports", "school_outbox"}) {
        SCOPED_TRACE(table);
        Db& db = app->db()->db();
        const qint64 page =
            db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?1", QString::fromLatin1(table)).value_or(0);
        const qint64 pageSize = db.scalar("PRAGMA page_size").value_or(0);
        ASSERT_GT(page, 1);
        session.close(*app);
        const QString file = QDir(session.accountFolder()).filePath(QStringLiteral("app.db"));
        test::damageFile(file, pageSize * (page - 1) + 64, 16);
        const int signOuts = session.signOuts;

        app = &session.open();
        ASSERT_EQ(app->phase(), Phase::ready) << "the open does not read that page";
        ASSERT_TRUE(test::waitUntil([&] { return !app->syncRunning() && session.signOuts > signOuts; }));
        EXPECT_TRUE(app->damageFound());
        EXPECT_EQ(app->syncStatus(), SyncStatus::error);
        ASSERT_TRUE(app->syncProblem());
        EXPECT_TRUE(app->syncProblem()->startsWith(QStringLiteral("The data kept for you on this computer is damaged")))
            << app->syncProblem()->toStdString();
        EXPECT_FALSE(app->syncProblem()->contains(QStringLiteral("next sync")));
        EXPECT_FALSE(app->api().token());
        const qsizetype requests = session.service.requests().size();
        runTask(app->sync());
        EXPECT_EQ(session.service.requests().size(), requests);
        EXPECT_EQ(session.signOuts, signOuts + 1) << "once";

        // A whole file again for the next case.
        session.close(*app);
        ASSERT_TRUE(QFile::remove(file));
        app = &session.signedIn();
    }
}

} // namespace
} // namespace qb
