#include "quillbrook/app/study_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/frame_source.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_exam_server.h"
#include "testkit/faults.h"
#include "testkit/fake_packs.h"
#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"
#include "testkit/memory_secrets.h"
#include "testkit/pack_builder.h"
#include "testkit/study_session.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace qb {
namespace {

using test::FakeService;
using test::FakeStudyRoutes;
using test::PackBuilder;
using test::QuestionFixture;
using test::runTask;

using test::choiceQuestion;
using test::NoFrames;
using test::StudySession;

// Chemistry (7): two papers and the app's own questions at three levels.
PackBuilder chemistry() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(10, QStringLiteral("WAEC"), 2019)
        .paper(11, QStringLiteral("NECO"), 2020)
        .topic(1, QStringLiteral("Equations"))
        .topic(2, QStringLiteral("Moles"))
        .topic(3, QStringLiteral("Acids"))
        .question(choiceQuestion(101, {1}, 10, 3))
        .question(choiceQuestion(102, {1, 2}, 10, 1))
        .question(choiceQuestion(103, {2}, 10, 2))
        .question(choiceQuestion(104, {2}, 11, 1))
        .question(choiceQuestion(105, {3}, 11, 2))
        .question(choiceQuestion(106, {3}, std::nullopt, std::nullopt, QStringLiteral("SS1")))
        .question(choiceQuestion(107, {1}, std::nullopt, std::nullopt, QStringLiteral("SS3")))
        .question(choiceQuestion(108, {2}, std::nullopt, std::nullopt, QStringLiteral("SS2")));
    return pack;
}

PackBuilder mathematics() {
    PackBuilder pack(8);
    pack.subject(QStringLiteral("Mathematics"), QStringLiteral("mathematics"))
        .topic(5, QStringLiteral("Algebra"))
        .simpleQuestion(201, QStringLiteral("x + 1 = 2"), {5})
        .simpleQuestion(202, QStringLiteral("2x = 4"), {5});
    return pack;
}

class StudyAppTest : public ::testing::Test {
protected:
    void SetUp() override { session.install({chemistry(), mathematics()}); }

    QString accountFolder() const { return session.accountFolder(); }
    QString packFolder() const { return session.packFolder(); }

    StudyApp& open(std::optional<QString> url = std::nullopt, std::optional<QString> folder = std::nullopt,
                   Secrets* accountSecrets = nullptr) {
        return session.open(std::move(url), std::move(folder), accountSecrets);
    }
    StudyApp& signedIn() { return session.signedIn(); }
    static SubjectInfo subject(StudyApp& app, qint64 id) { return StudySession::subject(app, id); }

    // Queues finished sittings straight into the outbox (one transaction).
    QStringList queue(StudyApp& app, int count, const QString& prefix = QStringLiteral("q-")) {
        return session.queueSittings(app, count, prefix);
    }
    // Queues one, or keeps a queued one again under its new title.
    void queueOne(StudyApp& app, const QString& id, const QString& title, const QDateTime& queuedAt) {
        session.queueSitting(app, id, title, queuedAt);
    }

    StudySession session;
    test::FakeClock& clock = session.clock;
    test::MemorySecrets& keystore = session.keystore;
    test::MemorySecrets& secrets = session.secrets;
    NoFrames& frames = session.frames;
    FakeService& service = session.service;
    std::unique_ptr<FakeStudyRoutes>& routes = session.routes;
    int& signOuts = session.signOuts;
};

// ---- Session -------------------------------------------------------------------

TEST_F(StudyAppTest, StartsSignedOutAndAcceptLoginMakesItReady) {
    StudyApp& app = open();
    EXPECT_EQ(app.phase(), Phase::signedOut);
    EXPECT_FALSE(app.student());
    EXPECT_TRUE(QFile::exists(QDir(accountFolder()).filePath("app.db")));
    EXPECT_TRUE(secrets.values.contains("db_key"));

    runTask(app.acceptLogin(routes->loginReply()));
    EXPECT_EQ(app.phase(), Phase::ready);
    EXPECT_EQ(secrets.values.value("api_token"), service.token());
    ASSERT_TRUE(app.student());
    EXPECT_EQ(app.student()->firstName(), "Ada");
    EXPECT_EQ(app.student()->classLevel, "SS2");
    ASSERT_TRUE(app.snapshot());
    EXPECT_EQ(app.rules().dailySetSize, 10);
    EXPECT_EQ(app.trustedClock().time(), clock.nowUtc());
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.lastSyncedAt(), clock.nowUtc());

    // Reopened, the session is ready at once with what it kept.
    session.close(app);
    StudyApp& again = open();
    EXPECT_EQ(again.phase(), Phase::ready);
    EXPECT_EQ(again.student()->name, "Ada Obi");
    EXPECT_TRUE(again.snapshot());
    EXPECT_EQ(again.lastSyncedAt(), clock.nowUtc());
}

TEST_F(StudyAppTest, AnotherStudentOnThisFolderClearsTheLocalData) {
    StudyApp& app = signedIn();
    app.report(101, "typo", "x");
    app.saveActive(*app.startPractice(subject(app, 7)));
    Json other = routes->loginReply();
    other["student"] = {{"id", 77}, {"name", "Bola"}, {"class_level", "SS3"}};
    runTask(app.acceptLogin(other));
    EXPECT_FALSE(app.activeSitting());
    EXPECT_EQ(app.student()->name, "Bola");
    runTask(app.sync());
    EXPECT_TRUE(routes->reportsSent().last().empty());
}

// A sync's deletes leave the taken sittings' pages free without zeroing
// them; when another student signs in on the folder, the file is rebuilt so
// that no free page is left holding the first one's work.
TEST_F(StudyAppTest, AnotherStudentFindsNoFreePageOfTheFirstOnesSittings) {
    StudyApp& app = signedIn();
    Db& db = app.db()->db();
    queue(app, 300);
    runTask(app.sync());
    ASSERT_EQ(app.pendingCount(), 0);
    EXPECT_GT(db.scalar("PRAGMA freelist_count").value_or(0), 10);
    EXPECT_EQ(db.scalar("PRAGMA secure_delete"), 1) << "the connection's own setting is back after the sync";

    Json other = routes->loginReply();
    other["student"] = {{"id", 77}, {"name", "Bola"}, {"class_level", "SS3"}};
    runTask(app.acceptLogin(other));
    EXPECT_EQ(db.scalar("PRAGMA freelist_count"), 0);
    EXPECT_EQ(db.scalar("PRAGMA secure_delete"), 1);
    Stmt check = db.query("PRAGMA integrity_check");
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.text(0), "ok");
}

TEST_F(StudyAppTest, ExamServerLoginNeedsALink) {
    StudyApp& app = open();
    Json reply = {{"exam_server", true}, {"token", "t"}, {"student", test::studentFixture()}};
    try {
        runTask(app.acceptLogin(reply));
        FAIL() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 400);
        EXPECT_EQ(e.message(), "This computer is not linked to an exam server.");
    }
    EXPECT_EQ(app.phase(), Phase::signedOut);
}

TEST_F(StudyAppTest, ExamServerSignInThroughTheLink) {
    test::FakeExamServer exam; // only its certificate is used: nothing is asked of it here
    exam.setIdentity(31);
    const std::optional<ExamServer> server =
        ExamServer::fromCertificate(QStringLiteral("http://127.0.0.2:9"), exam.certificate(), test::serviceSigningKey().publicKey);
    ASSERT_TRUE(server);
    secrets.values.insert("exam_server_token:31", "kept-token");

    StudyApp& app = open();
    int notices = 0;
    QObject::connect(&app, &StudyApp::changed, &app, [&] { ++notices; });
    runTask(app.adoptExamServer(std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, *server, clock)));
    EXPECT_EQ(app.examLink()->client().token(), "kept-token");
    EXPECT_EQ(notices, 1);

    // A student signed in on the exam server only is ready, without a service token.
    Json reply = {{"exam_server", true}, {"token", "fresh"}, {"student", test::studentFixture()},
                  {"server_time", "2026-03-02T10:00:00.000Z"}};
    runTask(app.acceptLogin(reply));
    EXPECT_EQ(app.phase(), Phase::ready);
    EXPECT_EQ(app.student()->signedInWith, "exam_server");
    EXPECT_EQ(secrets.values.value("exam_server_token:31"), "fresh");
    EXPECT_FALSE(secrets.values.contains("api_token"));
    EXPECT_EQ(app.trustedClock().time(), QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    // Without a service token nothing reaches the service: offline, never
    // "synced".
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::offline);
    EXPECT_FALSE(app.lastSyncedAt());

    Json someoneElse = reply;
    someoneElse["student"]["id"] = 99;
    try {
        runTask(app.acceptExamServerLogin(someoneElse));
        FAIL() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 409);
        EXPECT_EQ(e.message(), "That sign-in belongs to someone else.");
    }
    EXPECT_EQ(secrets.values.value("exam_server_token:31"), "fresh");

    // Reopened, such a session needs a sign-in again; the exam server's
    // sign-in of the same student makes it ready once more.
    session.close(app);
    StudyApp& again = open();
    EXPECT_EQ(again.phase(), Phase::signedOut);
    runTask(again.adoptExamServer(std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, *server, clock)));
    runTask(again.acceptLogin(reply));
    EXPECT_EQ(again.phase(), Phase::ready);
    EXPECT_EQ(again.student()->signedInWith, "exam_server");
}

// ---- Practice --------------------------------------------------------------------

TEST_F(StudyAppTest, StartPracticeFiltersOrdersTitlesAndCriteria) {
    StudyApp& app = signedIn();
    const SubjectInfo chem = subject(app, 7);
    const QList<PaperInfo> papers = app.bank()->papers(7);
    ASSERT_FALSE(papers.isEmpty());
    const PaperInfo waec = *std::find_if(papers.cbegin(), papers.cend(), [](const PaperInfo& p) { return p.paperId == 10; });

    struct Case {
        const char* name;
        PracticeChoice choice;
        QList<qint64> ids;  // exact order when `ordered`, else as a set
        bool ordered;
        QString title;
        Json filters;
    };
    auto with = [](auto fill) {
        PracticeChoice c;
        fill(c);
        return c;
    };
    const Case cases[] = {
        {"a paper in printed order", with([&](PracticeChoice& c) { c.paper = waec; }), {102, 103, 101}, true,
         "Chemistry · WAEC 2019", Json()},
        {"one topic", with([](PracticeChoice& c) { c.topicIds = {2}; c.order = "any"; }), {102, 103, 104, 108}, false,
         "Moles", Json{{"topics", {2}}, {"order", "any"}}},
        {"two topics keep the subject's name", with([](PracticeChoice& c) { c.topicIds = {2, 3}; }),
         {102, 103, 104, 105, 106, 108}, false, "Chemistry", Json{{"topics", {2, 3}}, {"order", "unseen"}}},
        {"the app's own questions", with([](PracticeChoice& c) { c.examBody = "Quillbrook"; }), {106, 107, 108}, false,
         "Chemistry", Json{{"origin", "generated"}, {"order", "unseen"}}},
        {"an exam body and a year", with([](PracticeChoice& c) { c.examBody = "WAEC"; c.years = {2019}; }),
         {101, 102, 103}, false, "Chemistry", Json{{"exam_body", "WAEC"}, {"years", {2019}}, {"order", "unseen"}}},
        {"up to my class", with([](PracticeChoice& c) { c.upToClass = "SS2"; c.examBody = "Quillbrook"; }), {106, 108},
         false, "Chemistry", Json{{"origin", "generated"}, {"classes", "mine"}, {"order", "unseen"}}},
    };
    for (const Case& c : cases) {
        const std::optional<Sitting> s = app.startPractice(chem, c.choice);
        ASSERT_TRUE(s) << c.name;
        QList<qint64> ids = s->questionIds;
        QList<qint64> expected = c.ids;
        if (!c.ordered) {
            std::sort(ids.begin(), ids.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(ids, expected) << c.name;
        EXPECT_EQ(s->title, c.title) << c.name;
        EXPECT_EQ(s->mode, "practice");
        EXPECT_EQ(s->criteria["subject_id"], 7);
        EXPECT_EQ(s->criteria["feedback"], "each");
        if (c.choice.paper) EXPECT_EQ(s->criteria["filters"], (Json{{"paper_id", 10}, {"exam_body", "WAEC"}})) << c.name;
        else EXPECT_EQ(s->criteria["filters"], c.filters) << c.name;
        // Already the active sitting.
        EXPECT_EQ(app.activeSitting()->id, s->id) << c.name;
    }

    PracticeChoice three;
    three.count = 3;
    EXPECT_EQ(app.startPractice(chem, three)->questionIds.size(), 3);
    PracticeChoice none;
    none.years = {1990};
    EXPECT_FALSE(app.startPractice(chem, none));
}

TEST_F(StudyAppTest, UnseenPutsTheLeastSeenFirstAndReviewFollowsDueOrder) {
    StudyApp& app = signedIn();
    const SubjectInfo chem = subject(app, 7);
    // The service saw 101 three times, 102 once and 103 four times.
    const Sitting unseen = *app.startPractice(chem);
    EXPECT_EQ(unseen.questionIds.mid(5), (QList<qint64>{102, 101, 103}));

    // Service mistakes: 103 due yesterday, 104 in two days. A wrong answer
    // here on 105 comes back tomorrow, between them.
    PracticeChoice one;
    one.topicIds = {3};
    one.examBody = "NECO";
    Sitting s = *app.startPractice(chem, one);
    ASSERT_EQ(s.questionIds, QList<qint64>{105});
    s.answerFor(105, 1, clock).chosenLabel = "A";
    app.finish(s);
    EXPECT_EQ(app.progress().mistakes().value(105).dueAt, clock.nowUtc().addDays(1));

    PracticeChoice review;
    review.order = "review";
    EXPECT_EQ(app.startPractice(chem, review)->questionIds, (QList<qint64>{103, 105, 104}));
    EXPECT_EQ(app.dueCount(), 1);
    clock.advance(qint64(26) * 3600 * 1000);
    EXPECT_EQ(app.dueCount(), 2);
    runTask(app.sync());
}

TEST_F(StudyAppTest, ASittingSavedAfterEachChangeReopensAtTheSameQuestion) {
    StudyApp& app = signedIn();
    Sitting s = *app.startPractice(subject(app, 7));
    s.answerFor(s.questionIds[0], 1, clock).chosenLabel = "B";
    s.position = 1;
    app.saveActive(s);
    s.answerFor(s.questionIds[1], 1, clock).text = "typed";
    s.position = 2;
    app.saveActive(s);
    session.close(app);

    StudyApp& again = open();
    const std::optional<Sitting> back = again.activeSitting();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, s.id);
    EXPECT_EQ(back->position, 2);
    EXPECT_EQ(back->answers.value(s.questionIds[0]).chosenLabel, "B");
    EXPECT_EQ(back->answers.value(s.questionIds[1]).text, "typed");
}

TEST_F(StudyAppTest, AHandInSurvivesACrashRightAfterFinish) {
    StudyApp& app = signedIn();
    routes->setSyncDelayMs(2000); // the sync is still on its way when the program dies
    Sitting s = *app.startPractice(subject(app, 7));
    s.answerFor(s.questionIds[0], 1, clock).chosenLabel = "B";
    app.finish(s);

    // What is on disk the moment finish returned: the account folder as a
    // crash would leave it, opened by a new session that never saw this one.
    const QString copy = session.path(QStringLiteral("after-crash"));
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const QString& name : QDir(accountFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(accountFolder()).filePath(name), QDir(copy).filePath(name)));
    test::MemorySecrets copySecrets;
    copySecrets.values.insert("db_key", secrets.values.value("db_key")); // no token: nothing syncs
    StudyApp& reopened = open(std::nullopt, copy, &copySecrets);
    EXPECT_EQ(reopened.pendingCount(), 1);
    EXPECT_FALSE(reopened.activeSitting());
    const QList<HistoryItem> history = reopened.history(10);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].id, s.id);
    EXPECT_EQ(history[0].correct, 1);
    EXPECT_EQ(history[0].total, s.questionIds.size());
    EXPECT_FALSE(history[0].synced);
    EXPECT_EQ(SittingStore(*reopened.db()).outboxBatch()[0]["id"], s.id.toStdString());
    EXPECT_EQ(SittingStore(*reopened.db()).localAnswers().size(), s.questionIds.size());
    EXPECT_EQ(runTask(reopened.openPastSitting(s.id)).id, s.id);

    runTask(app.sync());
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_TRUE(app.history(1)[0].synced);
}

// ---- Sync -------------------------------------------------------------------------

TEST_F(StudyAppTest, SyncSendsBatchesOf200UntilTheOutboxIsEmpty) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 450);
    const int before = int(routes->batchSizes().size());
    runTask(app.sync());
    EXPECT_EQ(routes->batchSizes().mid(before), (QList<int>{200, 200, 50}));
    // Oldest first, and every one arrived.
    EXPECT_EQ(routes->sittingOrder().mid(0, 3), ids.mid(0, 3));
    EXPECT_EQ(routes->sittings().size(), 450);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_TRUE(SittingStore(*app.db()).localAnswers().isEmpty());
    EXPECT_TRUE(app.history(1)[0].synced);
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.syncFraction(), 1.0);
    EXPECT_EQ(app.syncStep(), "done");
}

// The next batch goes as soon as a reply comes, and the reply is kept
// while that batch is out, so a sitting the reply left out goes first in
// the batch after; the read-ahead is dropped when the leading rows are no
// longer those in flight, and a sitting kept again meanwhile goes with its
// new text.
TEST_F(StudyAppTest, EachBatchGoesOutWhileTheReplyBeforeItIsKept) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 650);
    routes->leaveOutOnce(ids[7]);
    routes->onAccepted = [&](const Json& sitting) {
        if (sitting["id"] != ids[7].toStdString()) return;
        queueOne(app, ids[620], QStringLiteral("Chemistry, again"), clock.nowUtc());
    };
    const qsizetype before = routes->batchIds().size();
    runTask(app.sync());
    ASSERT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
    const QList<QStringList> batches = routes->batchIds().mid(before);
    ASSERT_EQ(batches.size(), 4);
    EXPECT_EQ(batches[0], ids.mid(0, 200));
    EXPECT_EQ(batches[1], ids.mid(200, 200));
    EXPECT_EQ(batches[2], QStringList{ids[7]} + ids.mid(400, 199));
    EXPECT_EQ(batches[3], ids.mid(599));
    EXPECT_EQ(routes->sittings().value(ids[620])["title"], "Chemistry, again");
    EXPECT_EQ(routes->sittings().size(), 650);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_EQ(app.syncFraction(), 1.0);
}

// The reply kept while the next batch was out took nothing: the pass is
// no sync, and says how many still wait.
TEST_F(StudyAppTest, AManyBatchSyncWhoseReplyTookNothingIsNotSynced) {
    StudyApp& app = signedIn();
    queue(app, 450);
    const std::optional<QDateTime> syncedBefore = app.lastSyncedAt();
    clock.advance(60 * 1000);
    service.routeOnce("POST", "/sync",
                      FakeService::Reply::json(Json{{"accepted", {"never-sent"}}, {"duplicates", Json::array()},
                                                    {"rejected", Json::array()}}));
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(app.pendingCount(), 250);
    EXPECT_EQ(app.syncProblem(), QStringLiteral("Quillbrook online did not take the sittings sent to it. 250 sittings "
                                                "are still waiting on this computer and go up at the next sync."));
    EXPECT_EQ(app.lastSyncedAt(), syncedBefore);
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_EQ(routes->sittings().size(), 450);
}

// A service that refuses a body as too large: the batch is halved until it
// goes, and a sitting too large to go even alone is named and set aside for
// this pass while the rest goes up.
TEST_F(StudyAppTest, ABodyTooLargeIsHalvedUntilItGoesAndASittingThatCannotGoIsNamed) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 130);
    const qsizetype each = SittingStore(*app.db()).outboxRun(1).texts.first().size() + 1;
    const qsizetype most = 50 * each + 400;
    Sitting essay;
    essay.id = QStringLiteral("essay");
    essay.mode = QStringLiteral("practice");
    essay.title = QStringLiteral("Essay practice");
    essay.questionIds = {101};
    essay.submittedAt = clock.nowUtc();
    essay.criteria = Json{{"subject_id", 7}};
    essay.answers.insert(101, AnswerDraft{.id = QStringLiteral("essay-a"), .questionId = 101,
                                          .text = QString(int(most), QLatin1Char('x'))});
    SittingStore(*app.db()).queueFinished(essay, {}, clock.nowUtc().addMSecs(75));
    routes->setMaxSyncBodyBytes(most);

    const QString named = QStringLiteral("\u201CEssay practice\u201D of ") + whenText(*essay.submittedAt)
                          + QStringLiteral(" is too large for Quillbrook online to take, so it could not go up. It "
                                           "stays on this computer; the rest of your work went up.");
    qsizetype before = routes->batchSizes().size();
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(app.syncProblem(), named);
    EXPECT_EQ(app.pendingCount(), 1);
    EXPECT_EQ(routes->sittings().size(), 130);
    for (const QString& id : ids) EXPECT_TRUE(routes->sittings().contains(id)) << id.toStdString();
    EXPECT_EQ(routes->batchSizes().mid(before, 3), (QList<int>{131, 65, 32}));

    // Each sync says so again, and sends nothing else twice.
    before = routes->batchSizes().size();
    runTask(app.sync());
    EXPECT_EQ(app.syncProblem(), named);
    EXPECT_EQ(app.pendingCount(), 1);
    for (const int size : routes->batchSizes().mid(before)) EXPECT_LE(size, 1);

    // A service that takes it takes it.
    routes->setMaxSyncBodyBytes(std::nullopt);
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_TRUE(routes->sittings().contains(QStringLiteral("essay")));
}

// A service that refuses every body, however small: the batch is halved
// down to one sitting, and when that is refused with nothing gone yet the
// pass stops and says so, naming a few of the sittings.
TEST_F(StudyAppTest, AServiceThatRefusesEveryBodyIsAskedAFewTimesNotOncePerSitting) {
    StudyApp& app = signedIn();
    const QDateTime at = clock.nowUtc();
    queueOne(app, QStringLiteral("a"), QStringLiteral("Algebra"), at.addMSecs(-3));
    queueOne(app, QStringLiteral("b"), QStringLiteral("Biology"), at.addMSecs(-2));
    queueOne(app, QStringLiteral("c"), QStringLiteral("Commerce"), at.addMSecs(-1));
    queue(app, 247);
    routes->setMaxSyncBodyBytes(10);
    const QString refused =
        QStringLiteral("Quillbrook online refuses what this computer sends, even a single sitting, so none of your "
                       "250 sittings could go up: \u201CAlgebra\u201D of %1, \u201CBiology\u201D of %1, "
                       "\u201CCommerce\u201D of %1 and 247 more. They stay on this computer and go up once it takes "
                       "them again.")
            .arg(whenText(at));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const qsizetype before = routes->batchSizes().size();
        runTask(app.sync());
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_EQ(app.syncProblem(), refused);
        EXPECT_EQ(routes->batchSizes().mid(before), (QList<int>{200, 100, 50, 25, 12, 6, 3, 1}));
        EXPECT_EQ(app.pendingCount(), 250);
    }
    EXPECT_TRUE(routes->sittings().isEmpty());

    routes->setMaxSyncBodyBytes(std::nullopt);
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(routes->sittings().size(), 250);
}

// A service built from the interface alone may answer a sync that carried
// no sitting and no report with an empty object, or an empty list, which
// reads as one: nothing was asked of it, so nothing is missing, and the
// error records that went with it have gone up. To a sync that carried a
// sitting the same reply says nothing of it, and cannot be read.
TEST_F(StudyAppTest, AReplyNamingNothingEndsASyncThatSentNothingIdle) {
    StudyApp& app = signedIn();
    for (const QByteArray body : {QByteArray("{}"), QByteArray("[]")}) {
        SCOPED_TRACE(body.toStdString());
        service.routeOnce("POST", "/sync", FakeService::Reply::json({{"message", "Closed for the term."}}, 422));
        runTask(app.sync());
        ASSERT_EQ(app.syncErrors().size(), 1u);
        const Json kept = app.syncErrors();
        service.routeOnce("POST", "/sync", FakeService::Reply::raw(body).withHeader("Content-Type", "application/json"));
        runTask(app.sync());
        EXPECT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
        EXPECT_FALSE(app.syncProblem());
        EXPECT_EQ(dumpJson(parseJson(service.lastRequest("POST", "/sync").body)["app_errors"]), dumpJson(kept));
        EXPECT_TRUE(app.syncErrors().empty());
    }

    queue(app, 1);
    service.routeOnce("POST", "/sync", FakeService::Reply::raw("{}").withHeader("Content-Type", "application/json"));
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(app.syncProblem(), "The server's answer could not be read. Try again in a few minutes.");
    EXPECT_EQ(app.pendingCount(), 1);
}

// Reports and errors leave only once a reply is kept, so a request that
// carries them is answered and kept before the next goes: each goes once.
TEST_F(StudyAppTest, AReportGoesUpOnceWhenManyBatchesGo) {
    StudyApp& app = signedIn();
    queue(app, 450);
    app.report(101, "typo", "a typing slip");
    const qsizetype before = routes->reportsSent().size();
    runTask(app.sync());
    ASSERT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
    int sent = 0;
    for (const Json& list : routes->reportsSent().mid(before)) sent += int(list.size());
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(routes->sittings().size(), 450);
    EXPECT_EQ(app.pendingCount(), 0);
}

// A reply kept while the next request is out: when keeping it fails, the
// sync fails once that request is answered, nothing of either reply is
// taken for kept, and the next sync sends both batches again (the service
// answers what it holds as duplicates). When the request out fails, the
// reply before it is kept all the same.
TEST_F(StudyAppTest, AReplyKeptWhileTheNextIsOutIsKeptOrFailsTheSync) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 650);
    Db& db = app.db()->db();
    db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.outbox WHEN old.id = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'the disk refused'); END")
                   .arg(ids[250])
                   .toStdString());
    qsizetype before = routes->batchIds().size();
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_TRUE(app.syncProblem());
    EXPECT_EQ(routes->batchIds().mid(before).size(), 3) << "the third batch went while the second reply was kept";
    EXPECT_EQ(routes->sittings().size(), 600);
    EXPECT_EQ(app.pendingCount(), 450);
    EXPECT_EQ(SittingStore(*app.db()).outboxBatch(1)[0]["id"], ids[200].toStdString());

    db.execute("DROP TRIGGER refuse");
    before = routes->batchIds().size();
    runTask(app.sync());
    ASSERT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
    EXPECT_EQ(routes->batchIds().mid(before), (QList<QStringList>{ids.mid(200, 200), ids.mid(400, 200), ids.mid(600)}));
    EXPECT_EQ(routes->sittings().size(), 650);
    EXPECT_EQ(app.pendingCount(), 0);

    const QStringList more = queue(app, 650, QStringLiteral("r-"));
    routes->failSyncAfter(2);
    before = routes->batchIds().size();
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(routes->batchIds().mid(before).size(), 3);
    EXPECT_EQ(app.pendingCount(), 250) << "the second reply was kept though the third request failed";
    EXPECT_EQ(SittingStore(*app.db()).outboxBatch(1)[0]["id"], more[400].toStdString());
}

// What goes up is what was kept: a sitting written with other spacing (an
// older writer) arrives as the same JSON, and a damaged row fails the sync
// with everything still waiting, never sent as it stands.
TEST_F(StudyAppTest, StoredSittingsGoUpAsKeptAndADamagedOneFailsTheSync) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 2);
    Db& db = app.db()->db();
    Json spaced;
    {
        Stmt stored = db.query("SELECT json FROM outbox WHERE id = ?1", ids[0]);
        ASSERT_TRUE(stored.next());
        spaced = parseJson(stored.text(0).toUtf8());
    }
    db.execute("UPDATE outbox SET json = ?1 WHERE id = ?2", QString::fromStdString("  " + spaced.dump(2) + "\n"), ids[0]);
    runTask(app.sync());
    ASSERT_EQ(app.pendingCount(), 0);
    EXPECT_EQ(routes->sittings().value(ids[0]), spaced);
    EXPECT_EQ(routes->sittings().value(ids[1])["id"], ids[1].toStdString());

    // Texts the parser takes but that cannot stand inside the body as they
    // are (a byte order mark, a NUL after the value, where a reader stops)
    // go up written afresh.
    {
        const QByteArray one = dumpJson(spaced).replace("q-00000", "q-00001");
        const QByteArray two = dumpJson(spaced).replace("q-00000", "q-00002");
        db.execute("INSERT INTO outbox (id, json, queued_at) VALUES (?1, ?2, '2026-01-01T00:00:00.000Z')",
                   QStringLiteral("q-00001"), QByteArray("\xEF\xBB\xBF") + one);
        db.execute("INSERT INTO outbox (id, json, queued_at) VALUES (?1, ?2, '2026-01-01T00:00:01.000Z')",
                   QStringLiteral("q-00002"), two + QByteArray(" \0, junk", 8));
        runTask(app.sync());
        EXPECT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
        ASSERT_EQ(app.pendingCount(), 0);
        EXPECT_EQ(routes->sittings().value(QStringLiteral("q-00001")), parseJson(one));
        EXPECT_EQ(routes->sittings().value(QStringLiteral("q-00002")), parseJson(two));
    }

    const auto syncsSent = [&] {
        const QList<FakeService::Logged> log = service.requests();
        return std::count_if(log.begin(), log.end(),
                             [](const FakeService::Logged& r) { return r.path == FakeService::apiPath("/sync"); });
    };
    const QString deep = QString(65, u'[') + QString(65, u']');
    for (const QString& damaged : {QStringLiteral("{\"id\":\"q-00000\",\"mode\":\"prac"), QStringLiteral("{\"id\":1e400}"),
                                   deep, QStringLiteral("{\"id\":\"q-00000\"} trailing")}) {
        SCOPED_TRACE(damaged.left(40).toStdString());
        const QStringList waiting = queue(app, 2);
        db.execute("UPDATE outbox SET json = ?1 WHERE id = ?2", damaged, waiting[1]);
        const auto sent = syncsSent();
        runTask(app.sync());
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_TRUE(app.syncProblem());
        EXPECT_EQ(syncsSent(), sent) << "a request went up";
        EXPECT_EQ(app.pendingCount(), 2);
        db.execute("DELETE FROM outbox");
    }
}

TEST_F(StudyAppTest, ReportsGoUpWithTheNextSyncAndLeaveOnceTaken) {
    StudyApp& app = signedIn();
    const int before = int(routes->reportsSent().size());
    app.report(101, "typo", "  a typing slip  ");
    app.report(102, "other", "   ");
    runTask(app.sync());
    QHash<qint64, Json> sent;
    for (const Json& list : routes->reportsSent().mid(before))
        for (const Json& report : list) sent.insert(report["question_id"].get<qint64>(), report);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[101]["reason"], "typo");
    EXPECT_EQ(sent[101]["body"], "a typing slip");
    EXPECT_FALSE(sent[102].contains("body"));
    EXPECT_EQ(sent[102]["created_at"], isoUtc(clock.nowUtc()).toStdString());
    EXPECT_EQ(sent[102]["id"].get<std::string>().size(), 36u);
    EXPECT_TRUE(routes->reportsSent().last().empty());
    EXPECT_EQ(SittingStore(*app.db()).reportCount(), 0);
}

TEST_F(StudyAppTest, AcceptedDuplicateAndRejectedSittings) {
    StudyApp& app = signedIn();
    const QStringList ids = queue(app, 3);
    routes->answerDuplicate(ids[1]);
    routes->answerRejected(ids[2], "That sitting is too old.");
    runTask(app.sync());

    EXPECT_EQ(app.pendingCount(), 0);
    EXPECT_TRUE(SittingStore(*app.db()).localAnswers().isEmpty());
    Stmt rejected = app.db()->db().query("SELECT id, reason, json FROM rejected");
    ASSERT_TRUE(rejected.next());
    EXPECT_EQ(rejected.text(0), ids[2]);
    EXPECT_EQ(rejected.text(1), "That sitting is too old.");
    const Json moved = parseJson(rejected.text(2).toUtf8());
    EXPECT_EQ(moved["sitting"]["id"], ids[2].toStdString());
    EXPECT_EQ(moved["answers"].size(), 2u);
    EXPECT_FALSE(rejected.next());

    QHash<QString, bool> synced;
    for (const HistoryItem& item : app.history(10)) synced.insert(item.id, item.synced);
    EXPECT_TRUE(synced.value(ids[0]));
    EXPECT_TRUE(synced.value(ids[1]));
    EXPECT_FALSE(synced.value(ids[2]));
}

TEST_F(StudyAppTest, RequestsDuringAPassGiveOneMorePass) {
    StudyApp& app = signedIn();
    routes->setSyncDelayMs(300);
    const int before = int(routes->batchSizes().size());
    auto first = app.sync();
    ASSERT_EQ(app.syncStatus(), SyncStatus::syncing);
    spawn(app.sync());
    spawn(app.sync());
    spawn(app.sync());
    runTask(std::move(first));
    EXPECT_EQ(int(routes->batchSizes().size()) - before, 2);
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
}

TEST_F(StudyAppTest, ASyncAskedWhileAFailingPassRunsStillSends) {
    StudyApp& app = signedIn();
    const auto syncsSent = [&] {
        const QList<FakeService::Logged> log = service.requests();
        return std::count_if(log.begin(), log.end(),
                             [](const FakeService::Logged& r) { return r.path == FakeService::apiPath("/sync"); });
    };
    const auto before = syncsSent();
    // The first pass is refused, then waits in its school step until the
    // test lets it go; a sync asked meanwhile must still reach the service.
    service.routeOnce("POST", "/sync", FakeService::Reply::json({{"error", "busy"}}, 503));
    std::function<void()> release;
    FakeService::Reply schoolReply =
        FakeService::Reply::json({{"accepted", Json::array()}, {"rejected", Json::array()}, {"assessments", Json::array()}});
    schoolReply.held = [&](std::function<void()> send) { release = std::move(send); };
    service.routeOnce("POST", "/school/sync", schoolReply);

    auto first = app.sync();
    ASSERT_TRUE(test::waitUntil([&] { return bool(release); }));
    ASSERT_EQ(app.syncStatus(), SyncStatus::error);
    auto asked = app.sync();
    release();
    runTask(std::move(first));
    runTask(std::move(asked));
    EXPECT_EQ(syncsSent() - before, 2);
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_FALSE(app.syncProblem());
}

TEST_F(StudyAppTest, AClosedPortIsOfflineWithoutAMessage) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    secrets.values.insert("api_token", "t");
    StudyApp& app = open(QStringLiteral("http://127.0.0.1:%1").arg(port));
    queue(app, 1);
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::offline);
    EXPECT_FALSE(app.syncProblem());
    EXPECT_FALSE(app.syncProblemDetail());
    EXPECT_TRUE(app.syncErrors().empty());
    EXPECT_EQ(app.pendingCount(), 1);
    EXPECT_FALSE(app.lastSyncedAt());
}

TEST_F(StudyAppTest, ARefusalShowsTheServersMessageAndGoesUpAsAnAppError) {
    StudyApp& app = signedIn();
    queue(app, 2);
    service.routeOnce("POST", "/sync", FakeService::Reply::json({{"message", "Your class has closed for the term."}}, 422));
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(app.syncProblem(), "Your class has closed for the term.");
    EXPECT_FALSE(app.syncProblemDetail());
    EXPECT_EQ(app.pendingCount(), 2);
    const Json kept = app.syncErrors();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["step"], "sending your answers");
    EXPECT_EQ(kept[0]["server"], "Quillbrook online");
    EXPECT_EQ(kept[0]["message"], "Your class has closed for the term.");

    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_FALSE(app.syncProblem());
    EXPECT_EQ(routes->appErrorsSent().last(), kept);
    EXPECT_TRUE(app.syncErrors().empty());
    EXPECT_EQ(app.pendingCount(), 0);
}

TEST_F(StudyAppTest, OnlyTheTenNewestFailuresAreKept) {
    StudyApp& app = signedIn();
    for (int i = 0; i < 11; ++i) {
        service.routeOnce("POST", "/sync", FakeService::Reply::json({{"message", QStringLiteral("No %1.").arg(i)}}, 422));
        clock.advance(1000);
        runTask(app.sync());
    }
    const Json kept = app.syncErrors();
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept[0]["message"], "No 1.");
    EXPECT_EQ(kept[9]["message"], "No 10.");
}

TEST_F(StudyAppTest, ASignOutByTheServiceClearsTheTokensAndCallsBackOnce) {
    StudyApp& app = signedIn();
    routes->setSyncDelayMs(200);
    service.routeOnce("POST", "/sync", FakeService::Reply::json({{"error", "signed_out"}, {"message", "Signed out."}}, 401));
    service.routeOnce("POST", "/sync", FakeService::Reply::json({{"error", "signed_out"}, {"message", "Signed out."}}, 401));
    auto first = app.sync();
    spawn(app.sync()); // asks for another pass, which must not run without a token
    runTask(std::move(first));
    EXPECT_FALSE(app.api().token());
    EXPECT_FALSE(secrets.values.contains("api_token"));
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    ASSERT_TRUE(test::waitUntil([&] { return signOuts > 0; }));
    runTask(app.sync()); // nothing to sign in with: returns at once
    QCoreApplication::processEvents();
    EXPECT_EQ(signOuts, 1);
}

TEST_F(StudyAppTest, AKeyringThatWillNotForgetTheTokenStillSignsOutAndTheSyncEnds) {
    test::ForgetfulKeyring keyring;
    StudyApp& app = open(std::nullopt, std::nullopt, &keyring);
    runTask(app.acceptLogin(routes->loginReply()));
    runTask(app.sync());
    ASSERT_TRUE(keyring.values.contains("api_token"));

    keyring.refuseWrites = true;
    service.routeOnce("POST", "/sync", FakeService::Reply::json({{"error", "signed_out"}, {"message", "Signed out."}}, 401));
    runTask(app.sync(), 20'000);
    EXPECT_FALSE(app.api().token()) << "signed out in memory";
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    ASSERT_TRUE(app.signOutProblem());
    EXPECT_TRUE(app.signOutProblem()->endsWith(test::ForgetfulKeyring::refusal()));
    EXPECT_EQ(app.syncProblem(), app.signOutProblem());
    ASSERT_TRUE(test::waitUntil([&] { return signOuts > 0; }));
    EXPECT_EQ(signOuts, 1);
    session.close(app); // close() waits for the sync, which has ended
}

TEST_F(StudyAppTest, ASnapshotThatFailsItsChecksIsNeverHalfApplied) {
    Json progress = service.progress();
    progress["rules"]["daily_set_size"] = 12;
    service.setProgress(progress);
    StudyApp& app = signedIn();
    ASSERT_EQ(app.rules().dailySetSize, 12);
    const QString keptBefore = *app.db()->getText("progress");

    queue(app, 2);
    // A missing rule (null: the key is taken out), and numbers no cast or
    // increment could take.
    const std::vector<std::pair<const char*, Json>> faults = {
        {"/rules/daily_set_size", nullptr},
        {"/rules/papers/seconds_per_question/WAEC", 1e300},
        {"/mistakes/0/streak", 2147483647},
        {"/mistakes/0/step", 2147483647},
        {"/streak/current", 2147483647},
    };
    size_t failures = 0;
    for (const auto& [at, value] : faults) {
        Json bad = progress;
        const Json::json_pointer pointer(at);
        if (value.is_null()) bad[pointer.parent_pointer()].erase(pointer.back());
        else bad[pointer] = value;
        bad["countdown"] = Json::array();
        service.setProgress(bad);
        runTask(app.sync());
        EXPECT_EQ(app.syncStatus(), SyncStatus::error) << at;
        EXPECT_EQ(app.syncProblem(), syncFailureMessage("Quillbrook online", "sending your answers")) << at;
        EXPECT_TRUE(app.syncProblemDetail()) << at;
        EXPECT_EQ(app.rules().dailySetSize, 12) << at;
        EXPECT_FALSE(app.needsExamDate()) << at; // the old countdown stays
        EXPECT_EQ(*app.db()->getText("progress"), keptBefore) << at;
        EXPECT_EQ(app.pendingCount(), 2) << at; // the answer was not taken either
        EXPECT_EQ(app.syncErrors().size(), ++failures) << at;
    }
}

// ---- Engine through the session ---------------------------------------------------

TEST_F(StudyAppTest, TodaysDailyIsTheSameAllDayAndNewAfterTheDayStart) {
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(2, 0), Qt::UTC)); // 03:00 in Lagos: still 1 March
    service.setNow(clock.nowUtc());
    Json progress = test::progressFixture(clock.nowUtc());
    progress["rules"]["streak_day_start_hour"] = 4;
    progress["rules"]["daily_set_size"] = 5;
    service.setProgress(progress);
    StudyApp& app = signedIn();
    EXPECT_EQ(app.today(), "2026-03-01");
    const std::optional<DailyPlan> plan = app.todaysDaily();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, "daily");
    EXPECT_EQ(plan->questionIds.size(), 5);
    EXPECT_EQ(plan->questionIds.first(), 103); // the due mistake first
    clock.advance(50 * 60 * 1000);
    EXPECT_EQ(app.todaysDaily(), plan);
    EXPECT_TRUE(app.db()->getJson("daily:2026-03-01"));

    clock.advance(40 * 60 * 1000); // 04:30 in Lagos
    EXPECT_EQ(app.today(), "2026-03-02");
    ASSERT_TRUE(app.todaysDaily());
    EXPECT_TRUE(app.db()->getJson("daily:2026-03-02"));

    const Sitting daily = app.startDaily(*plan);
    EXPECT_EQ(daily.mode, "daily");
    EXPECT_EQ(daily.kind, "daily");
    EXPECT_EQ(daily.title, "Daily Tessel");
    EXPECT_EQ(daily.criteria, (Json{{"kind", "daily"}}));
    EXPECT_EQ(daily.questionIds, plan->questionIds);
    EXPECT_EQ(app.activeSitting()->id, daily.id);
    EXPECT_EQ(app.startDaily(DailyPlan{"warmup", {101}}).title, "Warm-up");

    // Finishing it counts today on this computer.
    EXPECT_FALSE(app.streak().dayCounts);
    app.finish(daily);
    EXPECT_TRUE(app.streak().dayCounts);
    runTask(app.sync());
}

// A set made earlier today, here or by the service, still starts with every
// mistake due since: the set keeps the mistakes page's word.
TEST_F(StudyAppTest, TodaysDailyStartsWithTheMistakesDueNowWhoeverMadeIt) {
    Json progress = test::progressFixture(clock.nowUtc());
    progress["rules"]["daily_set_size"] = 5;
    progress["mistakes"][1]["due_at"] = isoUtc(clock.nowUtc().addSecs(30 * 60)); // 104, due in half an hour
    progress["seen"]["104"] = 50; // the most seen: no set takes it but as a mistake
    service.setProgress(progress);
    StudyApp& app = signedIn();
    const std::optional<DailyPlan> early = app.todaysDaily();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->questionIds.first(), 103);
    ASSERT_FALSE(early->questionIds.contains(104));

    clock.advance(40 * 60 * 1000); // the same day, 104 now due too
    const std::optional<DailyPlan> later = app.todaysDaily();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->questionIds.mid(0, 2), (QList<qint64>{103, 104}));
    EXPECT_EQ(later->questionIds.size(), 5) << "as many questions as the set held";
    EXPECT_EQ(later->questionIds.mid(2), early->questionIds.mid(1, 3));

    // The service's set for today, made before either was due.
    progress["daily"] = Json{{"day", app.today()}, {"kind", "daily"}, {"question_ids", {101, 102, 105, 106, 107}}};
    service.setProgress(progress);
    runTask(app.sync());
    const std::optional<DailyPlan> served = app.todaysDaily();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->questionIds, (QList<qint64>{103, 104, 101, 102, 105}));

    // A warm-up is taken as it is.
    const DailyPlan warmup{QStringLiteral("warmup"), {101, 102}};
    EXPECT_EQ(dueFirst(warmup, app.progress(), {101, 102, 103, 104}, clock.nowUtc()), warmup);
}

TEST_F(StudyAppTest, SubjectsHidingExamDateRemindersAndGuide) {
    StudyApp& app = signedIn();
    EXPECT_EQ(app.subjects().size(), 2);
    EXPECT_FALSE(app.needsExamDate());
    EXPECT_EQ(app.reminders().size(), 1);
    EXPECT_EQ(app.reminders()[0].card()->value("kind", std::string()), "start_practice");

    runTask(app.setHiddenSubjects({8}));
    EXPECT_EQ(service.lastRequest("POST", "/subjects/hidden").body, R"({"hidden":[8]})");
    ASSERT_EQ(app.subjects().size(), 1);
    EXPECT_EQ(app.subjects()[0].subjectId, 7);

    Json progress = service.progress();
    progress["countdown"] = Json::array();
    service.setProgress(progress);
    runTask(app.setExamDate("WAEC", QDate(2026, 5, 4)));
    EXPECT_EQ(parseJson(service.lastRequest("POST", "/exam-target").body),
              (Json{{"exam_body", "WAEC"}, {"exam_date", "2026-05-04"}}));
    EXPECT_TRUE(app.needsExamDate());

    const StudyGuideView guide = app.studyGuide();
    EXPECT_FALSE(guide.examName);
    ASSERT_EQ(guide.subjects.size(), 1);
    EXPECT_EQ(guide.subjects[0].subject.name, "Chemistry");
    EXPECT_EQ(guide.subjects[0].weightedTopics, 3);
    EXPECT_FALSE(guide.sessions.isEmpty());
}

TEST_F(StudyAppTest, PastSittingsComeFromThisComputerElseTheService) {
    StudyApp& app = signedIn();
    Json remote = {{"id", "remote-1"}, {"mode", "practice"}, {"title", "Old practice"}, {"question_ids", {101}}};
    routes->holdSitting(remote);
    const Sitting fetched = runTask(app.openPastSitting("remote-1"));
    EXPECT_EQ(fetched.title, "Old practice");
    // Kept: the service is not asked again.
    service.clearRequests();
    EXPECT_EQ(runTask(app.openPastSitting("remote-1")).title, "Old practice");
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_THROW(runTask(app.openPastSitting("nowhere")), ApiException);
}

TEST_F(StudyAppTest, TheStudyGuideWeighsTopicsByTheExamsOwnPapers) {
    // Topic 1 stands at 7 of 10 (Nearly), topic 2 at 1 of 4 (Started); the
    // countdown is for WAEC, whose papers hold 101 (topic 1), 102 (1 and 2)
    // and 103 (2).
    StudyApp& app = signedIn();
    const StudyGuideView guide = app.studyGuide();
    EXPECT_EQ(guide.examName, "WASSCE");
    EXPECT_EQ(guide.daysToExam, 118);
    ASSERT_EQ(guide.subjects.size(), 2);
    const GuideSubject& chem = guide.subjects[0];
    EXPECT_EQ(chem.subject.subjectId, 7);
    EXPECT_TRUE(chem.active);
    EXPECT_EQ(chem.examName, "WASSCE");
    EXPECT_EQ(chem.weightedTopics, 2);
    EXPECT_DOUBLE_EQ(chem.acedShare, 0);
    ASSERT_EQ(chem.nextTopics.size(), 2);
    EXPECT_EQ(chem.nextTopics[0].name, "Moles");
    EXPECT_EQ(chem.nextTopics[0].state, "started");
    EXPECT_DOUBLE_EQ(chem.nextTopics[0].weight, 0.6667);
    EXPECT_DOUBLE_EQ(*chem.nextTopics[0].accuracy, 0.25);
    EXPECT_DOUBLE_EQ(chem.nextTopics[0].priority, 0.53336);
    EXPECT_EQ(chem.nextTopics[1].name, "Equations");
    EXPECT_EQ(chem.nextTopics[1].state, "nearly");
    EXPECT_TRUE(chem.strengths.isEmpty());
    // Mathematics is active by its code but has no past papers to weigh.
    const GuideSubject& maths = guide.subjects[1];
    EXPECT_TRUE(maths.active);
    EXPECT_EQ(maths.weightedTopics, 0);
    ASSERT_EQ(guide.sessions.size(), 2);
    EXPECT_EQ(guide.sessions[0].topic.name, "Moles");
    EXPECT_EQ(guide.sessions[1].topic.name, "Equations");
}

TEST_F(StudyAppTest, TheSchoolIsTheSignInsAccountPartsAndATopLevelOneFillsIn) {
    StudyApp& app = signedIn();
    EXPECT_FALSE(app.schoolId());
    Json reply = routes->loginReply();
    reply["account"]["school"] = {{"name", "Greenfield College"}};
    reply["school"] = {{"id", 7}, {"name", "Old name"}};
    runTask(app.acceptLogin(reply));
    EXPECT_EQ(app.schoolId(), "7");
    EXPECT_EQ(app.schoolName(), "Greenfield College");
}

// ---- Packs --------------------------------------------------------------------------

TEST_F(StudyAppTest, WithNoPackForItTheListIsNotAskedForAtEverySync) {
    // A computer with no packs, and a service whose list has none for her.
    QDir(packFolder()).removeRecursively();
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    test::FakePacks packs(service, *fromBase64(device.publicKey.toUtf8()));
    StudyApp& app = signedIn();
    const auto listsAsked = [&] {
        int n = 0;
        for (const auto& request : service.requests())
            if (request.path.endsWith(QStringLiteral("/packs"))) ++n;
        return n;
    };
    ASSERT_TRUE(test::waitUntil([&] { return app.packStatus() == PackStatus::done; }));
    EXPECT_EQ(listsAsked(), 1) << "the session's first sync looks";
    runTask(app.sync());
    runTask(app.sync());
    EXPECT_EQ(app.packStatus(), PackStatus::done);
    EXPECT_EQ(listsAsked(), 1);

    // A subject added on the service asks again, once.
    Json progress = service.progress();
    progress["subject_ids"] = {7, 9};
    service.setProgress(progress);
    runTask(app.sync());
    ASSERT_TRUE(test::waitUntil([&] { return listsAsked() == 2 && app.packStatus() == PackStatus::done; }));
    runTask(app.sync());
    EXPECT_EQ(listsAsked(), 2);
    // Asking from the Settings page always looks.
    runTask(app.downloadPacks());
    EXPECT_EQ(listsAsked(), 3);
}

TEST_F(StudyAppTest, ASubjectAddedOnTheServiceIsDownloadedAfterTheSync) {
    StudyApp& app = signedIn();
    ASSERT_EQ(app.packStatus(), PackStatus::idle); // every subject of the snapshot is here
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    test::FakePacks packs(service, *fromBase64(device.publicKey.toUtf8()));
    PackBuilder physics(9);
    physics.subject("Physics", "physics").topic(1, "Motion").simpleQuestion(301, "What is speed?", {1});
    packs.publish(physics);
    Json progress = service.progress();
    progress["subject_ids"] = {7, 9};
    service.setProgress(progress);

    int notices = 0;
    QObject::connect(&app, &StudyApp::changed, &app, [&] { ++notices; });
    runTask(app.sync());
    EXPECT_NE(app.packStatus(), PackStatus::idle); // the sync started the download
    ASSERT_TRUE(test::waitUntil([&] { return app.packStatus() != PackStatus::downloading; }));
    runTask(app.downloadPacks()); // joins or repeats; either way it ends done
    EXPECT_EQ(app.packStatus(), PackStatus::done);
    EXPECT_FALSE(app.packMessage());
    EXPECT_EQ(app.packProgress(), 0.0);
    EXPECT_GT(notices, 2);
    QList<qint64> ids;
    for (const SubjectInfo& s : app.subjects()) ids.append(s.subjectId);
    EXPECT_TRUE(ids.contains(9));

    service.routeOnce("GET", "/packs", FakeService::Reply::json({{"message", "Downloads are paused."}}, 503));
    runTask(app.downloadPacks());
    EXPECT_EQ(app.packStatus(), PackStatus::failed);
    EXPECT_EQ(app.packMessage(), "Downloads are paused.");
}

TEST_F(StudyAppTest, APackDownloadOverTheExamServerOutlivesItsLink) {
    StudyApp& app = signedIn();
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    test::FakePacks packs(service, *fromBase64(device.publicKey.toUtf8()));
    PackBuilder physics(9);
    physics.subject("Physics", "physics").topic(1, "Motion").simpleQuestion(301, "What is speed?", {1});
    const QString url = packs.publish(physics)["url"].get<QString>();
    Json progress = service.progress();
    progress["subject_ids"] = {7, 9};
    service.setProgress(progress);

    test::FakeExamServer exam;
    ASSERT_TRUE(exam.listen());
    const std::optional<ExamServer> server =
        ExamServer::fromCertificate(exam.url(), exam.certificate(), test::serviceSigningKey().publicKey);
    ASSERT_TRUE(server);
    auto link = std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, *server, clock);
    link->client().setToken(exam.token());
    runTask(app.adoptExamServer(std::move(link)));

    // The link is dropped (unlinked, or replaced by the watch) while the
    // mirror's request for the file is on its way.
    int asked = 0;
    exam.route("GET", url, [&](const test::FakeExamServer::Request&) {
        ++asked;
        spawn(app.adoptExamServer(nullptr), "unlink");
        return test::FakeExamServer::Reply::raw(packs.served(url));
    });
    runTask(app.sync()); // takes the new subject and starts its download
    ASSERT_TRUE(test::waitUntil([&] { return app.packStatus() != PackStatus::downloading; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app.examLink());
    EXPECT_EQ(app.packStatus(), PackStatus::done);
    QList<qint64> ids;
    for (const SubjectInfo& s : app.subjects()) ids.append(s.subjectId);
    EXPECT_TRUE(ids.contains(9));
}

// ---- Knowledge ------------------------------------------------------------------

TEST_F(StudyAppTest, KnowledgeCallsSendTheirQueriesAndBodies) {
    StudyApp& app = signedIn();
    const QList<KbBook> books = runTask(app.knowledgeBooks("  chemistry "));
    EXPECT_EQ(service.lastRequest("GET", "/knowledge/books").query.toString(), "q=chemistry");
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].uuid(), "book-12");
    EXPECT_EQ(books[0].licence, "CC BY 4.0");
    EXPECT_EQ(runTask(app.knowledgeBooks("   ")).size(), 2);
    EXPECT_TRUE(service.lastRequest("GET", "/knowledge/books").query.isEmpty());

    runTask(app.knowledgeVideos(" moles ", true, 2));
    const auto videos = service.lastRequest("GET", "/knowledge/videos").query;
    EXPECT_EQ(videos.queryItemValue("q"), "moles");
    EXPECT_EQ(videos.queryItemValue("topic_id"), "2");
    EXPECT_EQ(videos.queryItemValue("saved"), "1");
    const VideoResults all = runTask(app.knowledgeVideos("", false, std::nullopt));
    EXPECT_TRUE(service.lastRequest("GET", "/knowledge/videos").query.isEmpty());
    ASSERT_EQ(all.videos.size(), 2);
    EXPECT_EQ(all.videos[1].url, "https://www.youtube.com/watch?v=xyz789");

    const auto rated = runTask(app.rateVideo(501, true));
    EXPECT_EQ(service.lastRequest("POST", "/knowledge/videos/501/rate").body, R"({"helpful":true})");
    EXPECT_EQ(rated.first, "1 found it helpful");
    EXPECT_EQ(rated.second, true);
    const auto takenBack = runTask(app.rateVideo(501, std::nullopt));
    EXPECT_EQ(service.lastRequest("POST", "/knowledge/videos/501/rate").body, R"({"helpful":null})");
    EXPECT_FALSE(takenBack.second);

    EXPECT_TRUE(runTask(app.saveVideo(502, true)));
    EXPECT_EQ(service.lastRequest("POST", "/knowledge/videos/502/save").body, R"({"saved":true})");
    const VideoResults saved = runTask(app.knowledgeVideos("", true, std::nullopt));
    ASSERT_EQ(saved.videos.size(), 1);
    EXPECT_EQ(saved.videos[0].id, 502);
    EXPECT_TRUE(saved.videos[0].saved);

    service.routeOnce("GET", "/knowledge/books", FakeService::Reply::json({{"message", "Not now."}}, 503));
    EXPECT_THROW(runTask(app.knowledgeBooks("x")), ApiException);
}

} // namespace
} // namespace qb
