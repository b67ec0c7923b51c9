#include "quillbrook/app/study_app.h"

#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/school/school_lists.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_store.h"
#include "testkit/async.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_school_routes.h"
#include "testkit/fake_study_routes.h"
#include "testkit/study_session.h"
#include "testkit/manual_tickers.h"

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::FakeSchoolRoutes;
using test::ManualTickers;
using test::runTask;
using test::StudySession;
using test::waitUntil;

constexpr int kCheckIn = 15'000;
constexpr int kRetry = 120'000;

// Why a sealed paper could not be opened after both tries.
const QString kNeitherReached = QStringLiteral(
    "This test's questions open from your school's exam server or Quillbrook online when it starts, and neither can "
    "be reached. Connect, then press Start again.");

// Two choice questions (the right answers "B" and "C") and a theory question.
Json paperJson() {
    const auto choice = [](const char* uuid, const char* right) {
        Json options = Json::array();
        for (const char* label : {"A", "B", "C", "D"})
            options.push_back(Json{{"label", label}, {"body", std::string("Option ") + label},
                                   {"right", std::string(label) == right}});
        return Json{{"uuid", uuid}, {"stem", std::string("Stem of ") + uuid}, {"type", "single_choice"},
                    {"marks", 1}, {"options", options}};
    };
    return Json::array({choice("q-1", "B"), choice("q-2", "C"),
                        Json{{"uuid", "q-3"}, {"stem", "Explain osmosis."}, {"type", "theory"}, {"marks", 6}}});
}

class SchoolAppTest : public ::testing::Test {
protected:
    // A test open from an hour ago for three hours, 30 minutes long.
    Json meta(const QString& uuid, const QString& title = QStringLiteral("Biology test")) {
        const QDateTime now = session.clock.nowUtc();
        return Json{{"uuid", uuid},
                    {"title", title},
                    {"kind", "exam"},
                    {"teacher", "Mrs Bello"},
                    {"question_count", 3},
                    {"duration_minutes", 30},
                    {"opens_at", isoUtc(now.addSecs(-3600))},
                    {"closes_at", isoUtc(now.addSecs(3 * 3600))}};
    }

    StudyApp& signedIn() {
        StudyApp& app = session.signedIn();
        app.setSchoolTickers(tickers.factory());
        return app;
    }

    SchoolTest stored(StudyApp& app, const QString& uuid) {
        const std::optional<SchoolTest> test = app.school().test(uuid);
        if (!test) throw std::runtime_error("the test is not stored");
        return *test;
    }

    Sitting started(StudyApp& app, const QString& uuid) { return app.startSchoolTest(stored(app, uuid)); }

    StudySession session;
    FakeSchoolRoutes school{session.service};
    ManualTickers tickers;
};

// ---- Sealed papers -------------------------------------------------------------

TEST_F(SchoolAppTest, ASealedTestOpensWithTheKeyFromTheServer) {
    school.addTest(meta("t-1"), paperJson());
    StudyApp& app = signedIn();
    const SchoolTest synced = stored(app, "t-1");
    EXPECT_TRUE(synced.sealedPaper);
    EXPECT_FALSE(synced.questions);
    EXPECT_EQ(app.schoolBlocker(synced), std::nullopt);

    const SchoolTest opened = runTask(app.openSchoolTest(synced));
    ASSERT_TRUE(opened.questions);
    EXPECT_EQ(opened.questions->size(), 3);
    EXPECT_EQ(school.opens(), 1);
    const SchoolTest kept = stored(app, "t-1");
    EXPECT_TRUE(kept.questions);
    EXPECT_FALSE(kept.sealedPaper);

    // Opened stays opened: a later sync with the same version keeps the questions.
    runTask(app.syncSchool());
    EXPECT_TRUE(stored(app, "t-1").questions);
    EXPECT_EQ(runTask(app.openSchoolTest(synced)).questions->size(), 3);
    EXPECT_EQ(school.opens(), 1);
}

TEST_F(SchoolAppTest, OpeningFailsWithTheServersRefusalOrAfterTwoTries) {
    school.addTest(meta("t-1"), paperJson());
    school.addTest(meta("t-2"), paperJson());
    school.addTest(meta("t-3"), paperJson());
    StudyApp& app = signedIn();

    school.refuseOpen("t-1", 403, "not_open", "This test has not started yet.");
    try {
        runTask(app.openSchoolTest(stored(app, "t-1")));
        FAIL() << "opened";
    } catch (const SchoolTestException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This test has not started yet."));
    }
    EXPECT_EQ(school.opens(), 1);

    // A key that does not open the paper counts as no key: a sync, a second try.
    school.giveWrongKey("t-2");
    const int syncsBefore = int(school.syncBodies().size());
    EXPECT_THROW(runTask(app.openSchoolTest(stored(app, "t-2"))), SchoolTestException);
    EXPECT_EQ(school.opens(), 3);
    ASSERT_EQ(school.syncBodies().size(), syncsBefore + 1);
    // The sync between the tries names the papers still sealed here.
    const Json sealed = school.syncBodies().last()["sealed"];
    EXPECT_EQ(sealed.size(), 3u);
    EXPECT_EQ(sealed[0], (Json{{"uuid", "t-1"}, {"version", 1}, {"has_key", false}}));

    school.setFault(FakeSchoolRoutes::Fault::Offline);
    try {
        runTask(app.openSchoolTest(stored(app, "t-3")));
        FAIL() << "opened";
    } catch (const SchoolTestException& e) {
        EXPECT_EQ(e.message(), kNeitherReached);
    }
    EXPECT_FALSE(stored(app, "t-3").questions);
}

TEST_F(SchoolAppTest, OverTheExamServerTheSyncAndTheKeyComeFromIt) {
    test::FakeExamServer exam;
    ASSERT_TRUE(exam.listen());
    exam.setNow(session.clock.nowUtc());
    FakeSchoolRoutes examSchool(exam);
    examSchool.addTest(meta("e-1", QStringLiteral("Physics exam")), paperJson());
    examSchool.addTest(meta("e-2", QStringLiteral("Physics resit")), paperJson());

    StudyApp& app = signedIn();
    const ExamServer server = runTask(ExamServer::check(exam.url(), test::serviceSigningKey().publicKey, 3000));
    runTask(app.adoptExamServer(std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, server, session.clock)));
    runTask(app.acceptExamServerLogin(Json{{"exam_server", true}, {"token", exam.token()},
                                           {"student", test::studentFixture()}, {"server_time", isoUtc(exam.now())}}));
    runTask(app.sync());

    const SchoolTest synced = stored(app, "e-1");
    EXPECT_TRUE(synced.fromExamServer());
    EXPECT_EQ(app.schoolName(), QStringLiteral("Greenfield College"));
    EXPECT_EQ(runTask(app.openSchoolTest(synced)).questions->size(), 3);
    EXPECT_EQ(examSchool.opens(), 1);
    EXPECT_EQ(school.opens(), 0);

    // The sitting checks in with the exam server, and its hand-in goes there.
    const Sitting sitting = started(app, "e-1");
    app.schoolOnScreen(sitting);
    ASSERT_TRUE(waitUntil([&] { return examSchool.checkIns().size() == 1; }));
    EXPECT_EQ(examSchool.checkIns().first()["exit_key"], sitting.criteria["exit_key"]);
    app.submitExam(sitting);
    ASSERT_TRUE(waitUntil([&] { return examSchool.handInsKept().contains(sitting.id); }));
    EXPECT_TRUE(school.handInsReceived().isEmpty());
    EXPECT_TRUE(school.checkIns().isEmpty());

    // Two offline tries, with a school sync between them, then the sentence.
    examSchool.setFault(FakeSchoolRoutes::Fault::Offline);
    exam.clearRequests();
    try {
        runTask(app.openSchoolTest(stored(app, "e-2")));
        FAIL() << "opened";
    } catch (const SchoolTestException& e) {
        EXPECT_EQ(e.message(), kNeitherReached);
    }
    // (The HTTP client may send a request again once on a dropped keep-alive
    // connection, so the requests are read as a sequence, not counted.)
    QStringList sequence;
    for (const auto& request : exam.requests()) {
        if (request.path.endsWith(QStringLiteral("/school/tests/e-2/open"))) sequence.append(QStringLiteral("open"));
        if (request.path.endsWith(QStringLiteral("/school/sync"))) sequence.append(QStringLiteral("sync"));
    }
    sequence.removeDuplicates();
    EXPECT_EQ(sequence, (QStringList{"open", "sync"}));
    EXPECT_EQ(exam.requests().last().path, QStringLiteral("/api/app/v1/school/tests/e-2/open"));
    EXPECT_EQ(app.schoolSyncProblem(), std::nullopt); // offline leaves it as it was

    // The exam server signed this computer out: the school sync says so.
    examSchool.setFault(FakeSchoolRoutes::Fault::None);
    const QString token = exam.token();
    exam.setToken(QStringLiteral("another-token"));
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(), QStringLiteral("Sign in again to use your school's exam server."));
    // The refused sign-in is forgotten, here and in the secrets, so that the
    // card that signs in there again can show.
    EXPECT_FALSE(app.examLink()->client().token());
    EXPECT_FALSE(runTask(session.secrets.read(app.examLink()->tokenSecretName())));
    const int examSyncs = int(examSchool.syncBodies().size());
    runTask(app.syncSchool());
    EXPECT_EQ(examSchool.syncBodies().size(), examSyncs) << "no sign-in: the school sync goes to the service";

    // Its failures name it as the school's exam server, not by its certificate.
    exam.setToken(token);
    exam.route("POST", QStringLiteral("/school/sync"), test::FakeHttpServer::Reply::raw("{\"assessments\": ["));
    runTask(app.acceptExamServerLogin(Json{{"exam_server", true}, {"token", token},
                                           {"student", test::studentFixture()}, {"server_time", isoUtc(exam.now())}}));
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(),
              QStringLiteral("Sync did not finish while syncing your school tests with the school's exam server. "
                             "Your work is kept on this computer and goes up at the next sync."));
    EXPECT_EQ(app.syncErrors().back()["server"], "the school's exam server");
}

TEST_F(SchoolAppTest, EachPeerGetsBackItsOwnCursor) {
    school.addTest(meta("t-1"), paperJson());
    StudyApp& app = signedIn();
    ASSERT_FALSE(school.syncBodies().isEmpty());
    EXPECT_FALSE(school.syncBodies().first().contains("cursor")) << "no peer gave one yet";
    runTask(app.syncSchool());
    EXPECT_EQ(school.syncBodies().last()["cursor"], int(school.syncBodies().size()) - 1);

    // The exam server counts on its own: its first exchange carries none.
    test::FakeExamServer exam;
    ASSERT_TRUE(exam.listen());
    exam.setNow(session.clock.nowUtc());
    FakeSchoolRoutes examSchool(exam);
    const ExamServer server = runTask(ExamServer::check(exam.url(), test::serviceSigningKey().publicKey, 3000));
    runTask(app.adoptExamServer(std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, server, session.clock)));
    runTask(app.acceptExamServerLogin(Json{{"exam_server", true}, {"token", exam.token()},
                                           {"student", test::studentFixture()}, {"server_time", isoUtc(exam.now())}}));
    runTask(app.syncSchool());
    ASSERT_FALSE(examSchool.syncBodies().isEmpty());
    EXPECT_FALSE(examSchool.syncBodies().first().contains("cursor"));
    runTask(app.syncSchool());
    EXPECT_EQ(examSchool.syncBodies().last()["cursor"], int(examSchool.syncBodies().size()) - 1);

    // A reply without one leaves the last one given.
    examSchool.givesCursor = false;
    runTask(app.syncSchool());
    const Json given = examSchool.syncBodies().last()["cursor"];
    runTask(app.syncSchool());
    EXPECT_EQ(examSchool.syncBodies().last()["cursor"], given);
}

// ---- Starting --------------------------------------------------------------------

TEST_F(SchoolAppTest, StartRefusesWithEachBlockerSentence) {
    const QDateTime now = session.clock.nowUtc();
    Json later = meta("later");
    later["opens_at"] = isoUtc(now.addSecs(3600));
    Json closed = meta("closed");
    closed["closes_at"] = isoUtc(now.addSecs(-60));
    Json once = meta("once");
    once["attempts_used"] = 1;
    Json three = meta("three");
    three["settings"] = Json{{"attempts", 3}};
    three["attempts_used"] = 3;
    school.addTest(later, paperJson(), false);
    school.addTest(closed, paperJson(), false);
    school.addTest(once, paperJson(), false);
    school.addTest(three, paperJson(), false);
    school.addTest(meta("empty"), nullptr, false);
    school.addTest(meta("sealed"), paperJson(), true);
    school.addTest(meta("first", QStringLiteral("Chemistry test")), paperJson(), false);
    school.addTest(meta("second"), paperJson(), false);
    StudyApp& app = signedIn();

    const QList<std::pair<QString, QString>> table = {
        {"later", "It is not open yet."},
        {"closed", "It has closed."},
        {"once", "You have handed it in already."},
        {"three", "You have used all 3 attempts."},
        {"empty", "Its questions have not reached this computer yet. Connect to the internet and sync."},
        {"sealed", "Its questions are not open on this computer yet. Press Start again."},
    };
    for (const auto& [uuid, sentence] : table) {
        try {
            started(app, uuid);
            ADD_FAILURE() << qPrintable(uuid) << " started";
        } catch (const SchoolTestException& e) {
            EXPECT_EQ(e.message(), sentence) << qPrintable(uuid);
        }
    }
    EXPECT_EQ(app.schoolStatus(stored(app, "later")), QStringLiteral("scheduled"));
    EXPECT_EQ(app.schoolStatus(stored(app, "closed")), QStringLiteral("closed"));

    const Sitting first = started(app, "first");
    EXPECT_EQ(started(app, "first").id, first.id); // the running sitting of this test, as it is
    try {
        started(app, "second");
        ADD_FAILURE() << "a second school sitting started";
    } catch (const SchoolTestException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Hand in Chemistry test first."));
    }
}

TEST_F(SchoolAppTest, ANewSchoolSittingIsLaidOutTimedLockedAndSaved) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    const Sitting sitting = started(app, "t-1");
    EXPECT_EQ(sitting.mode, QStringLiteral("school"));
    EXPECT_EQ(sitting.skin, QStringLiteral("cbt"));
    EXPECT_EQ(sitting.title, QStringLiteral("Biology test"));
    ASSERT_TRUE(sitting.startedAt && sitting.deadlineAt);
    EXPECT_EQ(sitting.startedAt->secsTo(*sitting.deadlineAt), 30 * 60);
    EXPECT_EQ(sitting.criteria["assessment_uuid"], "t-1");
    EXPECT_EQ(sitting.criteria["school_kind"], "exam");
    EXPECT_EQ(sitting.criteria["feedback"], "end");
    EXPECT_EQ(sitting.criteria["locked"], true);
    EXPECT_EQ(fromBase64(sitting.criteria["exit_key"].get<QString>().toLatin1())->size(), 16);
    ASSERT_EQ(sitting.questionIds.size(), 3);
    EXPECT_EQ(sitting.questionIds.last(), schoolLocalId("q-3")); // theory last
    for (const qint64 id : sitting.questionIds) EXPECT_LT(id, 0);
    EXPECT_EQ(app.activeSchool()->id, sitting.id);
    EXPECT_TRUE(app.isLocked(sitting));

    // The pages find the questions through the bank, options as shown.
    const QList<Question> shown = app.bank()->loadMany(sitting.questionIds);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last().kind, QStringLiteral("theory"));
    EXPECT_EQ(shown.last().marks, 6);
    EXPECT_EQ(shown.first().options.first().label, QStringLiteral("A"));

    // Practice: no lock, no skin, feedback after each question.
    Json practice = meta("p-1");
    practice["kind"] = "practice";
    practice["duration_minutes"] = 0;
    school.addTest(practice, paperJson(), false);
    runTask(app.syncSchool());
    app.submitExam(sitting);
    const Sitting p = started(app, "p-1");
    EXPECT_FALSE(p.skin);
    EXPECT_FALSE(p.deadlineAt);
    EXPECT_EQ(p.criteria["feedback"], "each");
    EXPECT_FALSE(p.criteria.contains("locked"));
    EXPECT_FALSE(app.isLocked(p));
}

// ---- Check-ins, control and frames --------------------------------------------

TEST_F(SchoolAppTest, CheckInsObeyPausedAndSubmitted) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    Sitting sitting = started(app, "t-1");
    // Times the student left the screen; the others are not counted.
    for (const char* type : {"focus_lost", "tab_hidden", "fullscreen_exit", "left_handed_in", "exit_allowed",
                             "exit_code_wrong", "exit_back"})
        app.schoolEvent(sitting, QString::fromLatin1(type));
    const QDateTime deadline = *sitting.deadlineAt;

    app.schoolOnScreen(sitting);
    ASSERT_TRUE(waitUntil([&] { return school.checkIns().size() == 1 && app.schoolControl(); }));
    const Json first = school.checkIns().first();
    EXPECT_EQ(first["sitting_id"], Json(sitting.id));
    EXPECT_EQ(first["answered"], 0);
    EXPECT_EQ(first["total"], 3);
    EXPECT_EQ(first["left_screen"], 4);
    EXPECT_EQ(first["exit_key"], sitting.criteria["exit_key"]);
    EXPECT_EQ(app.schoolControl(), QStringLiteral("writing"));
    EXPECT_TRUE(tickers.active(kCheckIn));

    // Paused, with ten minutes more and a notice.
    school.checkInReply = Json{{"state", "paused"},
                               {"message", "Wait for the bell."},
                               {"deadline_at", isoUtc(deadline.addSecs(600))},
                               {"watch", nullptr},
                               {"notice", {{"id", "n-1"}, {"text", "Ten more minutes."}}}};
    EXPECT_EQ(tickers.fire(kCheckIn), 1);
    ASSERT_TRUE(waitUntil([&] { return app.schoolPaused(); }));
    EXPECT_EQ(app.schoolControlMessage(), QStringLiteral("Wait for the bell."));
    EXPECT_EQ(app.activeSchool()->deadlineAt, deadline.addSecs(600));
    ASSERT_TRUE(app.announcement());
    EXPECT_EQ((*app.announcement())["text"], "Ten more minutes.");
    app.readAnnouncement();
    EXPECT_FALSE(app.announcement());

    // A deadline within 2 s of the one kept does not move it.
    school.checkInReply["deadline_at"] = isoUtc(deadline.addSecs(602));
    school.checkInReply["message"] = "Still paused.";
    tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return app.schoolControlMessage() == QStringLiteral("Still paused."); }));
    EXPECT_EQ(app.activeSchool()->deadlineAt, deadline.addSecs(600));
    // While paused, an expired deadline hands nothing in.
    session.clock.advance(3600 * 1000);
    EXPECT_FALSE(app.closeExpiredExam());

    // Handed in by the invigilator: the answers on this computer go to be
    // marked, the sitting ends here and the check-ins stop.
    app.schoolSitting()->answerFor(schoolLocalId("q-2"), 1, session.clock).chosenLabel = QStringLiteral("A");
    app.saveExam(*app.schoolSitting());
    school.checkInReply = Json{{"state", "submitted"}};
    tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return !app.activeSchool(); }));
    EXPECT_EQ(app.schoolNotice(), QStringLiteral("Your invigilator handed in your answers."));
    EXPECT_FALSE(tickers.active(kCheckIn));
    ASSERT_TRUE(waitUntil([&] { return school.handInsKept().contains(sitting.id); }));
    const Json handIn = school.handInsKept().value(sitting.id);
    EXPECT_EQ(handIn["time_up"], false);
    ASSERT_EQ(handIn["answers"].size(), 3u);
    for (const Json& answer : handIn["answers"])
        EXPECT_EQ(answer["chosen"].is_null(), answer["question_uuid"] != "q-2") << answer.dump();
    app.seenSchoolNotice();
    EXPECT_FALSE(app.schoolNotice());
}

TEST_F(SchoolAppTest, TheSessionOwnsTheSittingOnScreenAndHandsBackWhatItStored) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    Sitting page = started(app, "t-1"); // the page's own copy
    Sitting stale = page;               // one that never sees the pause
    const QDateTime deadline = *page.deadlineAt;
    const qint64 q1 = schoolLocalId("q-1");
    app.schoolOnScreen(page);
    ASSERT_TRUE(waitUntil([&] { return app.schoolControl() == QStringLiteral("writing"); }));

    // The invigilator pauses the test and gives ten minutes more.
    school.checkInReply = Json{{"state", "paused"},
                               {"deadline_at", isoUtc(deadline.addSecs(600))},
                               {"watch", nullptr},
                               {"notice", {{"id", "n-1"}, {"text", "Ten more minutes."}}}};
    tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return app.schoolPaused(); }));
    Sitting* own = app.schoolSitting();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->criteria["control"], "paused");
    EXPECT_EQ(own->deadlineAt, deadline.addSecs(600));
    // The page's stale copy is timed by the session's deadline: 40 minutes, not 30.
    EXPECT_EQ(app.timeLeft(page), app.timeLeft(*own));
    EXPECT_GT(app.timeLeft(page), std::chrono::minutes(39));

    // An answer saved from the stale copy keeps the pause and the new deadline.
    page.answerFor(q1, 1, session.clock).chosenLabel = QStringLiteral("A");
    app.saveExam(page);
    for (const Sitting& s : {*app.activeSchool(), *app.schoolSitting()}) {
        EXPECT_EQ(s.criteria["control"], "paused");
        EXPECT_EQ(s.deadlineAt, deadline.addSecs(600));
        EXPECT_EQ(s.answers.value(q1).chosenLabel, QStringLiteral("A"));
    }
    // An event on the stale copy hands the session's sitting back to it.
    app.readAnnouncement();
    app.schoolEvent(page, QStringLiteral("focus_lost"));
    EXPECT_EQ(page.criteria["control"], "paused");
    EXPECT_EQ(page.criteria["notice_read"], "n-1");
    EXPECT_EQ(page.deadlineAt, deadline.addSecs(600));
    EXPECT_EQ(app.activeSchool()->criteria["events"].size(), 1u);
    EXPECT_FALSE(app.announcement());
    // A page that works on the session's sitting itself sees the same.
    own->answerFor(schoolLocalId("q-3"), 1, session.clock).text = QStringLiteral("Water moves in.");
    app.saveExam(*own);
    EXPECT_EQ(app.activeSchool()->toJson(), own->toJson());

    // Handed in from the stale copy long after both deadlines, time up:
    // capped at the moved one.
    session.clock.advance(60 * 60 * 1000);
    stale.answers = own->answers;
    const Sitting handed = app.submitExam(stale, true);
    EXPECT_EQ(handed.submittedAt, deadline.addSecs(600));
    EXPECT_TRUE(handed.timeUp);
    EXPECT_TRUE(handed.criteria.contains("marked_here"));
    EXPECT_EQ(handed.answers.value(schoolLocalId("q-3")).text, QStringLiteral("Water moves in."));
    EXPECT_EQ(app.schoolSitting()->submittedAt, handed.submittedAt);
    EXPECT_EQ(app.school().waiting().first().json["marked_here"], handed.criteria["marked_here"]);
}

TEST_F(SchoolAppTest, RemovedWithAMessageLeavesThatMessage) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    const Sitting sitting = started(app, "t-1");
    school.checkInReply = Json{{"state", "removed"}, {"message", "See me after class."}};
    app.schoolOnScreen(sitting);
    ASSERT_TRUE(waitUntil([&] { return !app.activeSchool(); }));
    EXPECT_EQ(app.schoolNotice(), QStringLiteral("See me after class."));
}

// Pictures of a made-up screen and camera, and a count of releases.
class RecordingFrames : public FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override {
        ++screens;
        co_return QByteArrayLiteral("screen-jpeg");
    }
    QCoro::Task<std::optional<QByteArray>> camera() override {
        ++cameras;
        co_return QByteArrayLiteral("camera-jpeg");
    }
    QCoro::Task<void> release() override {
        ++releases;
        co_return;
    }
    int screens = 0;
    int cameras = 0;
    int releases = 0;
};

TEST_F(SchoolAppTest, FramesGoUpAtTheOrderedPeriodUntilTheWatchEnds) {
    school.addTest(meta("t-1"), paperJson(), false);
    RecordingFrames frames;
    StudyAppOptions options;
    options.serviceUrl = session.service.baseUrl().toString();
    options.clock = &session.clock;
    StudyApp app(session.accountFolder(), session.keystore, frames, [] () -> QCoro::Task<void> { co_return; },
                 session.packFolder(), session.secrets, session.service.signingKey().publicKey, options);
    app.setSchoolTickers(tickers.factory());
    runTask(app.start());
    runTask(app.acceptLogin(session.routes->loginReply()));
    runTask(app.sync());

    const Sitting sitting = started(app, "t-1");
    school.checkInReply["watch"] = Json{{"screen", true}, {"camera", true}, {"every", 5}};
    app.schoolOnScreen(sitting);
    ASSERT_TRUE(waitUntil([&] { return app.schoolWatch().has_value(); }));
    EXPECT_EQ(app.schoolWatch()->notice(), QStringLiteral("Your teacher is watching your screen and camera"));
    EXPECT_TRUE(tickers.active(5000));

    EXPECT_EQ(tickers.fire(5000), 1);
    ASSERT_TRUE(waitUntil([&] { return school.frames().size() == 2; }));
    EXPECT_EQ(school.frames().at(0).kind, QStringLiteral("screen"));
    EXPECT_EQ(school.frames().at(0).image, QByteArrayLiteral("screen-jpeg"));
    EXPECT_EQ(school.frames().at(0).sittingId, sitting.id);
    EXPECT_EQ(school.frames().at(1).kind, QStringLiteral("camera"));

    // A new period restarts the ticker; screen only sends no camera picture.
    school.checkInReply["watch"] = Json{{"screen", true}, {"every", 3}};
    tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return tickers.active(3000); }));
    EXPECT_FALSE(tickers.active(5000));
    tickers.fire(3000);
    ASSERT_TRUE(waitUntil([&] { return school.frames().size() == 3; }));
    EXPECT_EQ(frames.cameras, 1);

    // The watch ends: no more frames, and the camera is let go.
    school.checkInReply["watch"] = nullptr;
    tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return !tickers.active(3000) && frames.releases == 1; }));
    EXPECT_FALSE(app.schoolWatch());
    runTask(app.close());
}

// ---- Exit codes, events, leaving -----------------------------------------------

TEST_F(SchoolAppTest, ExitCodesOpenOnceAndThreeWrongCodesRestFiveMinutes) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    Sitting sitting = started(app, "t-1");
    app.schoolOnScreen(sitting);
    ASSERT_TRUE(waitUntil([&] { return school.checkIns().size() == 1; }));
    const QString code = school.exitCode(sitting.id, 3); // what the invigilator's "allow exit" gives
    ASSERT_EQ(code.size(), 8);

    ExitResult result = app.useExitCode(sitting, code.left(4) + u'-' + code.mid(4));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.message, QStringLiteral("You may leave the test once. When you come back, the code is used up and "
                                             "the test locks again."));
    EXPECT_TRUE(app.exitOpen(sitting));
    EXPECT_TRUE(app.exitOpen(*app.activeSchool()));
    app.exitBack(sitting);
    EXPECT_FALSE(app.exitOpen(*app.activeSchool()));

    result = app.useExitCode(sitting, code);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.message, QStringLiteral("That code has been used already. Ask your teacher for a new one."));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(app.useExitCode(sitting, QStringLiteral("1234 5678")).message,
                  QStringLiteral("That code does not work. Check it with your teacher."));
    // That was the third wrong code: a rest of 300 s, "minutes left plus one".
    const QString fresh = school.exitCode(sitting.id, 4);
    EXPECT_EQ(app.useExitCode(sitting, fresh).message, QStringLiteral("Too many wrong codes. Try again in 6 minutes."));
    // Setting the computer's clock forward does not shorten the rest.
    session.clock.setNow(session.clock.nowUtc().addSecs(3600));
    EXPECT_EQ(app.useExitCode(sitting, fresh).message, QStringLiteral("Too many wrong codes. Try again in 6 minutes."));
    session.clock.advance(250'000);
    EXPECT_EQ(app.useExitCode(sitting, fresh).message, QStringLiteral("Too many wrong codes. Try again in 1 minute."));
    session.clock.advance(60'000);
    EXPECT_TRUE(app.useExitCode(sitting, fresh).accepted);

    QStringList types;
    const Sitting after = *app.activeSchool();
    for (const Json& event : after.criteria["events"]) types.append(event["type"].get<QString>());
    EXPECT_EQ(types, (QStringList{"exit_allowed", "exit_back", "exit_code_wrong", "exit_code_wrong", "exit_code_wrong",
                                  "exit_allowed"}));
    EXPECT_EQ(app.activeSchool()->criteria["exit_used"], (Json{3, 4}));
}

TEST_F(SchoolAppTest, EventsStopAtOneThousandAndLeavingHandsALockedTestIn) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    Sitting sitting = started(app, "t-1");
    sitting.criteria["events"] = Json::array();
    for (int i = 0; i < 999; ++i) sitting.criteria["events"].push_back(Json{{"type", "tab_hidden"}});
    app.schoolEvent(sitting, QStringLiteral("focus_lost"));
    app.schoolEvent(sitting, QStringLiteral("focus_lost"));
    EXPECT_EQ(app.activeSchool()->criteria["events"].size(), 1000u);

    sitting.criteria["events"] = Json::array();
    app.handInForLeaving(sitting, QStringLiteral("focus_lost"));
    EXPECT_FALSE(app.activeSchool());
    EXPECT_EQ(app.school().pendingCount(), 1);
    const Json handIn = app.school().waiting().first().json;
    EXPECT_EQ(handIn["left_window"], true);
    EXPECT_EQ(handIn["time_up"], false);
    ASSERT_EQ(handIn["events"].size(), 2u);
    EXPECT_EQ(handIn["events"][0]["type"], "focus_lost");
    EXPECT_EQ(handIn["events"][1]["type"], "left_handed_in");
}

TEST_F(SchoolAppTest, AnExpiredSittingIsHandedInWhenNoExamPageIsOpen) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    const Sitting sitting = started(app, "t-1");
    EXPECT_FALSE(app.closeExpiredExam());
    session.clock.advance(31 * 60 * 1000);
    app.setExamOnScreen(true);
    EXPECT_FALSE(app.closeExpiredExam());
    app.setExamOnScreen(false);
    const std::optional<Sitting> closed = app.closeExpiredExam();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->id, sitting.id);
    EXPECT_TRUE(closed->timeUp);
    EXPECT_EQ(closed->submittedAt, sitting.deadlineAt);
    EXPECT_EQ(app.unseenSchool(), QStringLiteral("Biology test"));
    EXPECT_FALSE(app.activeSchool());
    const Json handIn = app.school().waiting().first().json;
    EXPECT_EQ(handIn["time_up"], true);
    EXPECT_EQ(handIn["submitted_at"], Json(isoUtc(*sitting.deadlineAt))); // capped at the deadline
    app.seenSchool();
    EXPECT_FALSE(app.unseenSchool());
}

// ---- Hand-ins --------------------------------------------------------------------

TEST_F(SchoolAppTest, AHandInCarriesTheTeachersLabelsAndTheMarkingDoneHere) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    Sitting sitting = started(app, "t-1");
    // The student picks the option shown first of q-1, and the right one of q-2.
    const qint64 q1 = schoolLocalId("q-1");
    const qint64 q2 = schoolLocalId("q-2");
    const QString shownFirst = sitting.criteria["option_orders"][QString::number(q1).toStdString()][0].get<QString>();
    sitting.answerFor(q1, 1, session.clock).chosenLabel = QStringLiteral("A");
    for (const Question& q : app.schoolQuestions(sitting))
        if (q.id == q2) sitting.answerFor(q2, 1, session.clock).chosenLabel = q.correctLabel();
    sitting.answerFor(schoolLocalId("q-3"), 1, session.clock).text = QStringLiteral("Water moves in.");
    app.saveExam(sitting);
    app.submitExam(sitting);

    EXPECT_FALSE(app.activeSchool());
    EXPECT_EQ(app.school().pendingCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return app.school().pendingCount() == 0; }));
    const Json handIn = school.handInsKept().value(sitting.id);
    EXPECT_EQ(handIn["assessment_uuid"], "t-1");
    EXPECT_EQ(handIn["attempt"], 1);
    QHash<QString, Json> answers;
    for (const Json& a : handIn["answers"]) answers.insert(a["question_uuid"].get<QString>(), a);
    EXPECT_EQ(answers.value("q-1")["chosen"], Json(shownFirst));
    EXPECT_EQ(answers.value("q-2")["chosen"], "C");
    EXPECT_EQ(answers.value("q-3")["text"], "Water moves in.");
    const std::optional<PaperSplit> split = PaperSplit::fromJson(handIn["marked_here"]);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->objectives, 2);
    EXPECT_EQ(split->right, shownFirst == QLatin1String("B") ? 2 : 1);
    EXPECT_EQ(split->theoryAnswered, 1);
    EXPECT_EQ(split->theoryWorth(), 6);
    // The server counted the attempt: the test cannot be started again.
    EXPECT_EQ(app.schoolBlocker(stored(app, "t-1")), QStringLiteral("You have handed it in already."));
}

TEST_F(SchoolAppTest, AnOfflineHandInWaitsIsRetriedEvery120sAndSurvivesARestart) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp* app = &signedIn();
    const Sitting sitting = started(*app, "t-1");
    school.setFault(FakeSchoolRoutes::Fault::Offline);
    app->submitExam(sitting);
    EXPECT_EQ(app->school().pendingCount(), 1);
    const int before = app->pendingCount();
    runTask(app->sync());
    EXPECT_EQ(app->school().pendingCount(), 1);
    EXPECT_EQ(app->pendingCount(), before);
    EXPECT_EQ(app->schoolSyncProblem(), std::nullopt);
    EXPECT_TRUE(tickers.active(kRetry));
    EXPECT_FALSE(app->schoolBlocker(stored(*app, "t-1")) == std::nullopt); // its attempt waits in the outbox

    // The retry runs a sync: still offline, still waiting.
    const int requestsBefore = int(session.service.requests().size());
    EXPECT_EQ(tickers.fire(kRetry), 1);
    ASSERT_TRUE(waitUntil([&] { return int(session.service.requests().size()) > requestsBefore + 1; }));
    runTask(app->sync());
    EXPECT_EQ(app->school().pendingCount(), 1);

    // Closed and opened again (a restart or a sign-out): the hand-in is still there.
    session.close(*app);
    app = &session.open();
    app->setSchoolTickers(tickers.factory());
    runTask(app->sync());
    EXPECT_EQ(app->school().pendingCount(), 1);
    EXPECT_TRUE(school.handInsKept().isEmpty());

    // Back online: the next retry takes it up.
    school.setFault(FakeSchoolRoutes::Fault::None);
    tickers.fire(kRetry);
    ASSERT_TRUE(waitUntil([&] { return app->school().pendingCount() == 0; }));
    EXPECT_TRUE(school.handInsKept().contains(sitting.id));
    EXPECT_FALSE(tickers.active(kRetry));
    EXPECT_TRUE(app->schoolSyncedAt());
}

TEST_F(SchoolAppTest, AnotherStudentOnThisFolderNeitherSeesNorSendsAHandInThatWaits) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    const Sitting sitting = started(app, "t-1");
    school.setFault(FakeSchoolRoutes::Fault::Offline);
    app.submitExam(sitting);
    // The id as the service gave it: a number, not its text.
    EXPECT_EQ(app.school().waiting().first().json["student_id"], 41);
    // Ada's own sync has ended: a sign-in waits for a running one.
    ASSERT_TRUE(waitUntil([&] { return !app.syncRunning(); }));

    // Bola signs in on this computer: Ada's tests go, her hand-in waits unseen.
    school.setFault(FakeSchoolRoutes::Fault::None);
    school.hideTest("t-1");
    Json bola = session.routes->loginReply();
    bola["student"]["id"] = 52;
    bola["student"]["name"] = "Bola Ade";
    runTask(app.acceptLogin(bola));
    runTask(app.sync());
    EXPECT_TRUE(app.school().tests().isEmpty());
    EXPECT_EQ(app.school().pendingCount(), 0);
    EXPECT_TRUE(SchoolLists::of(app).done.isEmpty());
    EXPECT_TRUE(school.handInsReceived().isEmpty());

    // Ada again: it goes up with her sign-in.
    runTask(app.acceptLogin(session.routes->loginReply()));
    runTask(app.sync());
    EXPECT_EQ(app.school().pendingCount(), 0);
    EXPECT_TRUE(school.handInsKept().contains(sitting.id));
}

TEST_F(SchoolAppTest, RefusalsAndFailuresOfTheSchoolSync) {
    school.addTest(meta("t-1"), paperJson(), false);
    StudyApp& app = signedIn();
    const Sitting sitting = started(app, "t-1");
    school.refuseHandIn(sitting.id, QStringLiteral("You were not in this class."));
    app.submitExam(sitting);
    runTask(app.sync());
    EXPECT_EQ(app.school().pendingCount(), 0); // refused: not waiting, not sent again
    const QList<SchoolHandIn> refused = app.school().refused();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().refused, QStringLiteral("You were not in this class."));

    school.setFault(FakeSchoolRoutes::Fault::Refuse, 409, QStringLiteral("Your school's term has ended."));
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(), QStringLiteral("Your school's term has ended."));
    school.setFault(FakeSchoolRoutes::Fault::Offline);
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(), QStringLiteral("Your school's term has ended."));
    // A reply that cannot be read is no refusal: the general sentence.
    school.setFault(FakeSchoolRoutes::Fault::None);
    session.service.routeOnce("POST", QStringLiteral("/school/sync"), test::FakeHttpServer::Reply::raw("{\"assessments\": ["));
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(),
              QStringLiteral("Sync did not finish while syncing your school tests with Quillbrook online. Your work "
                             "is kept on this computer and goes up at the next sync."));
    runTask(app.syncSchool());
    EXPECT_EQ(app.schoolSyncProblem(), std::nullopt);
    EXPECT_EQ(school.handInsReceived().size(), 1); // the refused hand-in went up once

    // The refusal and the unreadable reply are kept with the service's
    // failures (offline is not a failure).
    const Json errors = app.syncErrors();
    ASSERT_EQ(errors.size(), 2u);
    for (const Json& record : errors) {
        EXPECT_EQ(record["step"], "syncing your school tests");
        EXPECT_EQ(record["server"], "Quillbrook online");
    }
    EXPECT_EQ(errors[0]["message"], "Your school's term has ended.");
}

// ---- Lists, results, review ----------------------------------------------------

TEST_F(SchoolAppTest, TheListsOfTheSchoolTestsPage) {
    const QDateTime now = session.clock.nowUtc();
    Json soon = meta("soon", "Closes soon");
    soon["closes_at"] = isoUtc(now.addSecs(600));
    Json open = meta("open", "Open all day");
    open["closes_at"] = nullptr;
    Json next = meta("next", "Next week");
    next["opens_at"] = isoUtc(now.addDays(7));
    Json tomorrow = meta("tomorrow", "Tomorrow");
    tomorrow["opens_at"] = isoUtc(now.addDays(1));
    Json missed = meta("missed", "Missed");
    missed["closes_at"] = isoUtc(now.addDays(-1));
    Json marked = meta("marked", "Marked");
    marked["closes_at"] = isoUtc(now.addDays(-2));
    marked["attempts_used"] = 1;
    for (const Json& m : {open, soon, next, tomorrow, missed, marked}) school.addTest(m, paperJson(), false);
    school.results.append(Json{{"id", "r-1"}, {"assessment_uuid", "marked"}, {"released", true},
                               {"submitted_at", isoUtc(now.addDays(-2))}, {"correct", 2}, {"total", 3}});
    school.proctor = Json{{"watch", "camera"}, {"pictures", true}, {"sentence", "Your camera may be used."}};
    school.materials = Json::array({Json{{"uuid", "m-1"}, {"kind", "note"}, {"title", "Osmosis notes"}}});
    StudyApp& app = signedIn();
    ASSERT_TRUE(app.materials().byUuid(QStringLiteral("m-1")));
    EXPECT_EQ(app.materials().byUuid(QStringLiteral("m-1"))->title, QStringLiteral("Osmosis notes"));
    EXPECT_TRUE(app.proctor().withCamera());
    EXPECT_EQ(app.proctor().sentence, QStringLiteral("Your camera may be used."));

    SchoolLists lists = SchoolLists::of(app);
    const auto titles = [](const QList<SchoolTest>& tests) {
        QStringList out;
        for (const SchoolTest& t : tests) out.append(t.title);
        return out;
    };
    EXPECT_FALSE(lists.running);
    EXPECT_EQ(titles(lists.open), (QStringList{"Closes soon", "Open all day"}));
    EXPECT_EQ(titles(lists.coming), (QStringList{"Tomorrow", "Next week"}));
    ASSERT_EQ(lists.done.size(), 2);
    EXPECT_EQ(lists.done.at(0).test->title, QStringLiteral("Missed"));
    EXPECT_FALSE(lists.done.at(0).result);
    EXPECT_EQ(lists.done.at(1).result->id, QStringLiteral("r-1"));

    // Running one test and handing in another.
    const Sitting running = started(app, "soon");
    lists = SchoolLists::of(app);
    EXPECT_EQ(lists.running->id, running.id);
    EXPECT_EQ(titles(lists.open), (QStringList{"Open all day"}));
    school.setFault(FakeSchoolRoutes::Fault::Offline);
    app.submitExam(running);
    lists = SchoolLists::of(app);
    EXPECT_FALSE(lists.running);
    EXPECT_TRUE(lists.done.first().waiting);
    EXPECT_EQ(lists.done.first().test->uuid, QStringLiteral("soon"));
    EXPECT_EQ(titles(lists.open), (QStringList{"Open all day"}));
}

TEST_F(SchoolAppTest, AReleasedResultOpensAsAReadOnlyReview) {
    school.addTest(meta("t-1"), paperJson(), false);
    school.results.append(Json{
        {"id", "r-1"},
        {"assessment_uuid", "t-1"},
        {"released", true},
        {"submitted_at", "2026-03-01T10:00:00Z"},
        {"answers",
         {{{"uuid", "q-1"}, {"chosen", "B"}, {"correct", true}},
          {{"uuid", "q-3"}, {"text", "Water moves in."}, {"marks", 4}, {"feedback", "Name the membrane."}}}}});
    school.results.append(Json{{"id", "r-2"}, {"assessment_uuid", "t-1"}, {"released", false}});
    StudyApp& app = signedIn();
    const QList<SchoolResult> results = app.school().results(QStringLiteral("t-1"));
    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(app.schoolReview(results.at(1)));

    const std::optional<Sitting> review = app.schoolReview(results.at(0));
    ASSERT_TRUE(review);
    EXPECT_EQ(review->title, QStringLiteral("Biology test"));
    EXPECT_EQ(review->submittedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(review->criteria["review"], true);
    EXPECT_EQ(review->answers.value(schoolLocalId("q-1")).chosenLabel, QStringLiteral("B"));
    const Json mark = review->criteria["marking"][QString::number(schoolLocalId("q-3")).toStdString()];
    EXPECT_EQ(mark["marks"], 4.0);
    EXPECT_EQ(mark["out_of"], 6.0);
    EXPECT_EQ(mark["feedback"], "Name the membrane.");
    EXPECT_FALSE(review->criteria["marking"].contains(QString::number(schoolLocalId("q-1")).toStdString()));
    EXPECT_EQ(app.bank()->load(schoolLocalId("q-3"))->stemQbm, QStringLiteral("Explain osmosis."));
}

} // namespace
} // namespace qb
