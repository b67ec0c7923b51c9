// The bulk steps of a sync pass: material files, packs and the parcels
// carried between the exam server and the service.
#include "testkit/teacher_session.h"

#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/async.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeService;
using test::runTask;
using test::TeacherSession;

class TeacherFilesTest : public ::testing::Test {
protected:
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TeacherDb& db = *app.db();

    // A note with a file attached, as the materials page leaves it.
    QString attach(const QString& uuid, const QByteArray& bytes = QByteArray("%PDF-1.4 the notes")) {
        const QString path = session.path(uuid + QStringLiteral(".pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TMaterial note = test::teacherMaterial(uuid);
        note.title = QStringLiteral("Fractions");
        db.editMaterial(note, path, QStringLiteral("own"));
        return path;
    }
    void syncNow() { runTask(app.sync(false)); }
};

TEST_F(TeacherFilesTest, ADirectUploadGoesToStorageWithTheTicketsHeadersOnlyAndIsAnnounced) {
    const QByteArray bytes("%PDF-1.4 the notes");
    attach("n-1", bytes);
    Json served = test::serverMaterial(test::teacherMaterial("n-1"));
    served["version"] = 5;
    session.routes->acceptFile("n-1", served);
    // Changed again while its round is under way: the file waits for the note.
    session.routes->onSync = [&](const Json&) {
        if (TMaterial note = *db.material("n-1"); note.title == QLatin1String("Fractions")) {
            note.title = QStringLiteral("Fractions II");
            db.editMaterial(note);
        }
    };
    syncNow();
    EXPECT_EQ(session.requestsTo("/school/materials/upload-ticket"), 0);
    EXPECT_EQ(db.pendingFiles().size(), 0); // the note itself still waits
    EXPECT_EQ(app.pendingCount(), 1);

    syncNow();
    ASSERT_EQ(session.routes->uploadedBodies().size(), 1);
    const Json& told = session.routes->uploadedBodies().first();
    EXPECT_EQ(told["name"], "n-1.pdf");
    EXPECT_EQ(told["rights"], "own");
    EXPECT_EQ(told["publish"], false);
    EXPECT_EQ(told["sha256"], Json(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())));
    const QString key = told["key"].get<QString>();
    EXPECT_EQ(session.service.storedObject(key), bytes);
    const auto put = session.service.storagePut(key);
    ASSERT_TRUE(put);
    EXPECT_TRUE(put->header("Authorization").isEmpty());
    EXPECT_EQ(put->header("Content-Type"), "application/octet-stream");
    EXPECT_TRUE(db.pendingFiles().isEmpty());
    EXPECT_EQ(db.material("n-1")->version, 5);
    EXPECT_EQ(app.pendingCount(), 0);
}

TEST_F(TeacherFilesTest, WithoutADirectTicketTheFileGoesAsAForm) {
    const QByteArray bytes("the book");
    attach("b-1", bytes);
    session.service.route("POST", "/school/materials/upload-ticket", FakeService::Reply::json({{"direct", false}}));
    session.routes->acceptFile("b-1");
    syncNow();
    ASSERT_EQ(session.routes->fileUploads().size(), 1);
    const auto parts = test::parseMultipart(session.routes->fileUploads().first());
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3);
    EXPECT_EQ((*parts)[0].name, "rights");
    EXPECT_EQ((*parts)[0].body, "own");
    EXPECT_EQ((*parts)[1].name, "publish");
    EXPECT_EQ((*parts)[1].body, "0");
    EXPECT_EQ((*parts)[2].fileName, "b-1.pdf");
    EXPECT_EQ((*parts)[2].body, bytes);
    EXPECT_TRUE(db.pendingFiles().isEmpty());
}

TEST_F(TeacherFilesTest, AMissingOrRefusedFileIsToldOnceAndAStorageFailureWaits) {
    const QString gone = attach("n-gone");
    QFile::remove(gone);
    attach("n-refused");
    session.routes->refuseFile("n-refused", 422, QStringLiteral("That file type is not allowed."));
    syncNow();
    EXPECT_TRUE(app.notices().contains("The file for \"Fractions\" was moved or deleted on this computer before it "
                                       "was sent. Add it again."));
    EXPECT_TRUE(app.notices().contains("The file for \"Fractions\" was not shared: That file type is not allowed."));
    EXPECT_TRUE(db.pendingFiles().isEmpty());
    app.clearNotices();
    syncNow();
    EXPECT_TRUE(app.notices().isEmpty());

    // Storage that answers 500: the file waits for the next sync.
    attach("n-later");
    session.service.http().route("PUT", "/broken-storage", FakeService::Reply::raw({}, 500));
    session.service.route("POST", "/school/materials/upload-ticket",
                          FakeService::Reply::json({{"direct", true},
                                                    {"url", (session.service.baseUrl().toString() + "/broken-storage")},
                                                    {"headers", Json::object()},
                                                    {"key", "k"}}));
    syncNow();
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_EQ(db.pendingFiles().size(), 1);
    ASSERT_EQ(app.syncErrors().size(), 1);
    EXPECT_EQ(app.syncErrors()[0]["step"], "sending files");
}

TEST(TeacherPacksTest, OnlyTheChosenSubjectsAreInstalledAndTheBankSeesThem) {
    TeacherSession session;
    test::PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Acids"))
        .simpleQuestion(101, QStringLiteral("What is an acid?"), {1});
    session.packs->publish(pack);
    TeacherApp& app = session.signedIn();
    EXPECT_TRUE(app.bank()->subjects().isEmpty());
    EXPECT_TRUE(app.packProgress().isEmpty());

    app.db()->setJson("download_subjects", Json{{"ids", {7}}});
    std::vector<double> progress;
    QObject::connect(&app, &TeacherApp::changed, [&] {
        if (app.packProgress().contains(7)) progress.push_back(app.packProgress().value(7));
    });
    runTask(app.sync());
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    ASSERT_EQ(app.bank()->subjects().size(), 1);
    EXPECT_EQ(app.bank()->subjects().first().subjectId, 7);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(app.packProgress().isEmpty()); // emptied at the end of the pass
    EXPECT_TRUE(app.syncErrors().empty());
}

// ---- Carrying ----------------------------------------------------------------------------

class TeacherCarryTest : public ::testing::Test {
protected:
    TeacherSession session;
    TeacherApp& app = open();
    test::FakeTeacherRoutes& school = session.serverRoutes();

    TeacherApp& open() {
        TeacherApp& opened = session.open(std::nullopt, session.link());
        runTask(opened.acceptExamServerLogin(Json{{"token", session.examServer().token()}, {"exam_server", true}}));
        runTask(opened.acceptLogin(session.loginReply()));
        session.settle(opened);
        return opened;
    }
    std::optional<Json> state() { return app.db()->getJson("carry:101"); }
    static Json parcel(const char* time) { return Json{{"server_time", time}, {"tests", Json::array()}}; }
};

TEST_F(TeacherCarryTest, AParcelAndAReceiptReachTheExamServerInTheSameSync) {
    // The first sync found nothing to carry, and stored nothing.
    EXPECT_EQ(school.carryStatusReads(), 1);
    EXPECT_FALSE(state());

    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 1}}}};
    session.routes->carryReply = Json{{"receipt", Json{{"got", 1}}}, {"parcel", parcel("2026-03-02T08:00:00Z")}};
    runTask(app.sync(false));
    ASSERT_EQ(session.routes->carryPosts().size(), 2);
    const Json& post = session.routes->carryPosts().last();
    EXPECT_EQ(post["server_id"], 101);
    EXPECT_EQ(post["seen"], "2026-03-01T08:00:00Z");
    EXPECT_EQ(post["results"], (Json{{"r", 1}}));
    EXPECT_FALSE(post.contains("have"));
    ASSERT_EQ(school.carryGives().size(), 1);
    EXPECT_EQ(school.carryGives()[0]["parcel"], parcel("2026-03-02T08:00:00Z"));
    EXPECT_EQ(school.carryGives()[0]["receipt"], (Json{{"got", 1}}));
    // The exam server took the parcel; only what it last said is kept.
    EXPECT_EQ(state(), (Json{{"seen", "2026-03-02T08:00:00Z"}}));
}

TEST_F(TeacherCarryTest, AParcelTheExamServerAlreadyHasIsDroppedUnsentAndA422DropsItToo) {
    session.routes->carryReply = Json{{"receipt", nullptr}, {"parcel", parcel("2026-03-01T07:00:00Z")}};
    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", nullptr}};
    runTask(app.sync(false));
    EXPECT_TRUE(school.carryGives().isEmpty());
    EXPECT_EQ(state(), (Json{{"seen", "2026-03-01T08:00:00Z"}}));

    school.carryStatus = Json{{"last_pull_at", nullptr}, {"results", Json{{"r", 2}}}};
    session.routes->carryReply = Json{{"receipt", nullptr}, {"parcel", parcel("2026-03-02T08:00:00Z")}};
    school.refuseGive = 422;
    runTask(app.sync(false));
    ASSERT_EQ(school.carryGives().size(), 1);
    // The previous status stands: its results are kept, the parcel is gone.
    EXPECT_EQ(state(), (Json{{"results", Json{{"r", 2}}}}));
}

TEST_F(TeacherCarryTest, AfterAnExchangeWithTheExamServerOnlyItsSideRunsAndA401ForgetsItsSignIn) {
    app.api().setToken(std::nullopt);
    const qsizetype posts = session.routes->carryPosts().size();
    app.db()->setJson("carry:101", Json{{"receipt", Json{{"got", 3}}}});
    runTask(app.sync(false));
    EXPECT_TRUE(app.syncedOnServer());
    EXPECT_EQ(session.routes->carryPosts().size(), posts);
    ASSERT_EQ(school.carryGives().size(), 1);
    EXPECT_EQ(school.carryGives()[0], (Json{{"receipt", Json{{"got", 3}}}}));
    EXPECT_FALSE(state()); // an empty state deletes its key

    // A 401 on "/school/carry": the exam-server sign-in goes, the service's stays.
    app.api().setToken(session.service.token());
    session.examServer().setToken("changed");
    school.onSync = nullptr;
    runTask(app.sync(false));
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_FALSE(app.examLink()->client().token());
    EXPECT_EQ(app.api().token(), session.service.token());
}

TEST_F(TeacherCarryTest, AParcelThatIsNoObjectIsLeftOutToldAndLaterRunsCarryOn) {
    const qsizetype posts = session.routes->carryPosts().size();
    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 1}}}};
    session.routes->carryReply = Json{{"receipt", nullptr}, {"parcel", "not a parcel"}};
    runTask(app.sync(false));
    EXPECT_EQ(session.routes->carryPosts().size(), posts + 1);
    // Never stored, recorded and told to the teacher.
    ASSERT_TRUE(state());
    EXPECT_FALSE(state()->contains("parcel"));
    ASSERT_FALSE(app.syncErrors().empty());
    EXPECT_EQ(app.syncErrors().back()["step"], "reading a parcel for the exam server from the server");
    ASSERT_FALSE(app.notices().isEmpty());
    EXPECT_EQ(app.notices().last(), QStringLiteral("Something from the server (a parcel for the exam server) could "
                                                   "not be read on this computer and was left out. Quillbrook has been "
                                                   "told; sync again later."));

    // Nothing is lost: the next runs carry the results up and a good parcel down.
    session.routes->carryReply = Json{{"receipt", Json{{"got", 1}}}, {"parcel", parcel("2026-03-02T08:00:00Z")}};
    runTask(app.sync(false));
    runTask(app.sync(false));
    EXPECT_EQ(session.routes->carryPosts().size(), posts + 3);
    EXPECT_EQ(session.routes->carryPosts()[posts + 1]["results"], (Json{{"r", 1}}));
    ASSERT_FALSE(school.carryGives().isEmpty());
    EXPECT_EQ(school.carryGives()[0]["parcel"], parcel("2026-03-02T08:00:00Z"));
}

// A carry that did not finish, on either side, is recorded and told, and
// ends its pass in error with the same sentence; what it carried goes again.
TEST_F(TeacherCarryTest, AFailedCarryOnEitherSideIsRecordedAndToldAndGoesAgain) {
    const QString serverProblem = QStringLiteral(
        "Carrying for the exam server did not finish. The server had a problem. Try again in a few minutes. It goes "
        "again at the next sync.");
    const QString cutOff =
        QStringLiteral("Carrying for the exam server did not finish. No connection. It goes again at the next sync.");
    FakeService::Reply cut = FakeService::Reply::json(Json{{"receipt", Json{{"got", 1}}}, {"parcel", nullptr}});
    cut.cutAfterBytes = 5; // the service's answer cut off mid-reply
    struct Run {
        FakeService::Reply reply;
        QString told;
    };
    const QList<Run> runs = {{FakeService::Reply::json(Json{{"error", "broken"}}, 500), serverProblem},
                             {FakeService::Reply::json(Json{{"error", "broken"}}, 500), serverProblem},
                             {cut, cutOff},
                             {cut, cutOff}};
    // The service's side: the results stay to go up at the next sync.
    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 1}}}};
    const qsizetype posts = session.routes->carryPosts().size();
    for (int run = 0; run < runs.size(); ++run) {
        SCOPED_TRACE(run);
        session.routes->carryFailure = runs[run].reply;
        const qsizetype notices = app.notices().size();
        runTask(app.sync(false));
        EXPECT_EQ(app.syncStatus(), SyncStatus::error);
        EXPECT_EQ(app.syncProblem(), runs[run].told);
        EXPECT_EQ(app.syncStep(), "carrying for the exam server");
        // Recorded (the record of the run before went up with this run's exchange).
        ASSERT_EQ(app.syncErrors().size(), 1u);
        EXPECT_EQ(app.syncErrors().back()["step"], "carrying for the exam server");
        ASSERT_EQ(app.notices().size(), notices + 1);
        EXPECT_EQ(app.notices().last(), runs[run].told);
        EXPECT_EQ(state(), (Json{{"seen", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 1}}}}));
    }
    session.routes->carryFailure.reset();
    session.routes->carryReply = Json{{"receipt", Json{{"got", 1}}}, {"parcel", nullptr}};
    runTask(app.sync(false));
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    EXPECT_FALSE(app.syncProblem());
    ASSERT_EQ(session.routes->carryPosts().size(), posts + runs.size() + 1);
    EXPECT_EQ(session.routes->carryPosts().last()["results"], (Json{{"r", 1}}));

    // The exam server's side: a receipt it would not take stays to go again.
    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", nullptr}};
    session.routes->carryReply = Json{{"receipt", nullptr}, {"parcel", nullptr}};
    app.db()->setJson("carry:101", Json{{"receipt", Json{{"got", 3}}}});
    school.refuseGive = 500;
    const qsizetype notices = app.notices().size();
    runTask(app.sync(false));
    ASSERT_GT(app.notices().size(), notices);
    EXPECT_EQ(app.notices()[notices], QStringLiteral("Carrying for the exam server did not finish. The exam server "
                                                     "did not take that. It goes again at the next sync."));
    EXPECT_EQ(app.syncStatus(), SyncStatus::error);
    EXPECT_EQ(app.syncProblem(), app.notices()[notices]);
    EXPECT_EQ(app.syncErrors().back()["step"], "carrying for the exam server");
    // Given again in the same run, once the service's side is done.
    EXPECT_EQ(school.carryGives().last(), (Json{{"receipt", Json{{"got", 3}}}}));
    EXPECT_FALSE(state() && state()->contains("receipt"));
}

TEST_F(TeacherCarryTest, AStoredParcelThatIsNoObjectNoLongerStopsCarrying) {
    // As an earlier version could leave it.
    app.db()->setJson("carry:101", Json{{"parcel", Json::array({1, 2})}, {"seen", "2026-03-01T08:00:00Z"}});
    const qsizetype posts = session.routes->carryPosts().size();
    school.carryStatus = Json{{"last_pull_at", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 4}}}};
    session.routes->carryReply = Json{{"receipt", nullptr}, {"parcel", nullptr}};
    runTask(app.sync(false));
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle);
    ASSERT_EQ(session.routes->carryPosts().size(), posts + 1);
    EXPECT_EQ(session.routes->carryPosts().last()["results"], (Json{{"r", 4}}));
    EXPECT_FALSE(session.routes->carryPosts().last().contains("have"));
    EXPECT_EQ(state(), (Json{{"seen", "2026-03-01T08:00:00Z"}, {"results", Json{{"r", 4}}}}));
}

} // namespace
} // namespace qb
