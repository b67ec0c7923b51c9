// The demo service as the student's session object meets it: sign-in reply,
// first sync and the pack download, through StudyApp itself.
#include "tests/testkit/demo/demo_computers.h"
#include "testkit/demo/demo_service.h"
#include "testkit/demo/demo_school_records.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/core/clock.h"
#include "testkit/async.h"
#include "testkit/demo/demo_live.h"
#include "testkit/manual_tickers.h"
#include "testkit/memory_secrets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb::test {
namespace {

TEST(DemoSessionTest, StudentSessionTakesTheSignInSyncsAndInstallsThePacks) {
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();

    QTemporaryDir dir;
    MemorySecrets keystore;
    MemorySecrets secrets;
    NoDemoFrames frames;
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    ApiClient client(demo.serviceUrl().toString());
    auto login = client.login(device.fingerprint, DemoService::studentLogin(), options.studentPassword, device.publicKey);
    const Json reply = runTask(std::move(login));

    int signOuts = 0;
    StudyAppOptions appOptions;
    appOptions.serviceUrl = demo.serviceUrl().toString();
    StudyApp app(
        dir.filePath(QStringLiteral("account")), keystore, frames,
        [&signOuts]() -> QCoro::Task<void> {
            ++signOuts;
            co_return;
        },
        dir.filePath(QStringLiteral("packs")), secrets, AppConfig::signingPublicKey(), appOptions);
    runTask(app.start());
    runTask(app.acceptLogin(reply));
    EXPECT_EQ(app.phase(), Phase::ready);
    ASSERT_TRUE(app.student());
    EXPECT_EQ(app.student()->name, DemoService::student().at("name").get<QString>());
    EXPECT_EQ(app.schoolName(), DemoService::school().at("name").get<QString>());
    ASSERT_TRUE(app.snapshot());

    runTask(app.sync(), 60000);
    EXPECT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or(QString()).toStdString();
    EXPECT_TRUE(app.lastSyncedAt());
    EXPECT_FALSE(app.schoolSyncProblem()) << app.schoolSyncProblem().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return app.packStatus() == PackStatus::done || app.packStatus() == PackStatus::failed; },
                          60000));
    EXPECT_EQ(app.packStatus(), PackStatus::done);
    EXPECT_EQ(app.subjects().size(), demo.content().subjects().size());

    // The sample school's tests came with the school sync; the sealed one
    // opens with the key the service hands out.
    const QList<SchoolTest> tests = app.school().tests();
    ASSERT_EQ(tests.size(), demo.content().schoolTests().size());
    for (const SchoolTest& test : tests) {
        if (!test.sealedPaper || app.schoolStatus(test) != QLatin1String("open")) continue;
        const SchoolTest opened = runTask(app.openSchoolTest(test), 60000);
        ASSERT_TRUE(opened.questions);
        EXPECT_EQ(opened.questions->size(), test.questionCount);
    }
    EXPECT_EQ(signOuts, 0);
    runTask(app.close(), 60000);
}

// The demo teacher's computer, signed in to the demo service.
struct DemoTeacher {
    explicit DemoTeacher(DemoService& demo, const DemoOptions& options) : api(demo.serviceUrl().toString()) {
        const DeviceIdentity device = runTask(DeviceIdentity::load(keys));
        const Json signedIn = runTask(
            api.login(device.fingerprint, DemoService::teacherLogin(), options.teacherPassword, device.publicKey));
        api.setToken(signedIn.at("token").get<QString>());
    }

    // Sends the sample practice up, published, as the teacher's sync does.
    void publishPractice(const DemoService& demo) {
        Json practice = demo.schoolRecords().assessment(QStringLiteral("demo-ta-2"));
        ASSERT_TRUE(practice.is_object());
        practice["base_version"] = practice["version"];
        practice.erase("version");
        practice["published"] = true;
        const Json reply = runTask(api.schoolSync(Json{{"cursor", 0}, {"roster_hash", nullptr},
                                                       {"questions", Json::array()},
                                                       {"assessments", Json::array({practice})}}));
        ASSERT_EQ(reply.at("accepted").size(), 1u);
    }

    // The demo student's row in the live view of that test, or null.
    Json studentRow(const QString& uuid) {
        const Json rows = runTask(api.liveRows(uuid));
        for (const Json& row : rows.at("rows"))
            if (row.value("student_id", Json()) == DemoService::student().at("id")) return row;
        return Json();
    }

    MemorySecrets keys;
    ApiClient api;
};

using DemoStudent = DemoStudentComputer;

// A test the teacher publishes reaches the student at the next school sync.
TEST(DemoSessionTest, APublishedTestReachesTheStudent) {
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();
    DemoTeacher teacher(demo, options);
    teacher.publishPractice(demo);

    DemoStudent student(demo, Peer::service);
    runTask(student.app->sync(), 60000);
    EXPECT_FALSE(student.app->schoolSyncProblem()) << student.app->schoolSyncProblem().value_or(QString()).toStdString();
    const std::optional<SchoolTest> published = student.test(QStringLiteral("demo-ta-2"));
    ASSERT_TRUE(published);
    EXPECT_EQ(published->title, "SS2 English comprehension");
    EXPECT_EQ(published->questionCount, 2);
}

// The teacher's live view follows the demo student's sitting of a published
// test: listed once published, writing with its count once the student's
// computer checks in, paused by the teacher at the next check-in, handed in
// with its score after the hand-in goes up.
TEST(DemoSessionTest, TheStudentsSittingShowsInTheTeachersLiveView) {
    constexpr int kCheckIn = 15'000;
    const QString uuid = QStringLiteral("demo-ta-2");
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();
    DemoTeacher teacher(demo, options);
    teacher.publishPractice(demo);

    const Json exams = runTask(teacher.api.liveExams());
    bool listed = false;
    for (const Json& exam : exams.at("assessments"))
        if (exam.value("uuid", Json()) == Json(uuid)) {
            listed = true;
            EXPECT_EQ(exam.value("title", Json()), "SS2 English comprehension");
        }
    ASSERT_TRUE(listed) << exams.dump();
    Json row = teacher.studentRow(uuid);
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row.value("name", Json()), DemoService::student().at("name"));
    EXPECT_EQ(row.value("status", Json()), "not_started");

    // The student starts it and answers the first question.
    DemoStudent student(demo, Peer::service);
    runTask(student.app->syncSchool(), 60000);
    const std::optional<SchoolTest> test = student.test(uuid);
    ASSERT_TRUE(test);
    Sitting sitting = student.app->startSchoolTest(*test);
    const QList<Question> questions = student.app->schoolQuestions(sitting);
    ASSERT_EQ(questions.size(), 2);
    sitting.answerFor(questions[0].id, questions[0].contentVersion, Clock::system()).chosenLabel =
        questions[0].correctLabel().value_or(QStringLiteral("A"));
    student.app->saveExam(sitting);
    student.app->schoolOnScreen(sitting);
    const qint64 id = DemoService::student().at("id").get<qint64>();
    FakeLiveRoutes& live = demo.live().serviceRoutes();
    ASSERT_TRUE(waitUntil([&] { return live.row(uuid, id).value("status", Json()) == "writing"; }, 30000));
    row = teacher.studentRow(uuid);
    EXPECT_EQ(row.value("answered", Json()), 1);
    EXPECT_EQ(row.value("total", Json()), 2);
    EXPECT_EQ(row.value("connected", Json()), true);
    EXPECT_GT(row.value("seconds_left", Json(0)).get<qint64>(), 0);

    // The teacher pauses the sitting; the student's computer hears it at
    // its next check-in.
    runTask(teacher.api.liveAct(uuid, Json{{"action", "pause"}, {"student_id", id}}));
    EXPECT_EQ(student.tickers.fire(kCheckIn), 1);
    ASSERT_TRUE(waitUntil([&] { return student.app->schoolPaused(); }, 30000));
    runTask(teacher.api.liveAct(uuid, Json{{"action", "resume"}, {"student_id", id}}));
    student.tickers.fire(kCheckIn);
    ASSERT_TRUE(waitUntil([&] { return !student.app->schoolPaused(); }, 30000));

    // Handed in: the hand-in goes up with the next school sync.
    Sitting* onScreen = student.app->schoolSitting();
    ASSERT_TRUE(onScreen);
    student.app->submitExam(*onScreen);
    student.app->schoolOnScreen(std::nullopt);
    runTask(student.app->syncSchool(), 60000);
    row = teacher.studentRow(uuid);
    EXPECT_EQ(row.value("status", Json()), "submitted") << row.dump();
    EXPECT_EQ(row.value("score", Json()), "1/2") << row.dump();
}

} // namespace
} // namespace qb::test
