// The demo service as the student's session object meets it: sign-in reply,
// first sync and the pack download, through StudyApp itself.
#include "testkit/demo/demo_service.h"
#include "testkit/demo/demo_school_records.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "testkit/async.h"
#include "testkit/memory_secrets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb::test {
namespace {

class NoDemoFrames : public FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> camera() override { co_return std::nullopt; }
    QCoro::Task<void> release() override { co_return; }
};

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

// A test the teacher publishes reaches the student at the next school sync.
TEST(DemoSessionTest, APublishedTestReachesTheStudent) {
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();

    // The teacher's computer sends the sample practice up, published.
    MemorySecrets teacherKeys;
    const DeviceIdentity teacherDevice = runTask(DeviceIdentity::load(teacherKeys));
    ApiClient teacher(demo.serviceUrl().toString());
    const Json signedIn = runTask(teacher.login(teacherDevice.fingerprint, DemoService::teacherLogin(),
                                                options.teacherPassword, teacherDevice.publicKey));
    teacher.setToken(signedIn.at("token").get<QString>());
    Json practice = demo.schoolRecords().assessment(QStringLiteral("demo-ta-2"));
    ASSERT_TRUE(practice.is_object());
    practice["base_version"] = practice["version"];
    practice.erase("version");
    practice["published"] = true;
    const Json reply = runTask(teacher.schoolSync(Json{{"cursor", 0}, {"roster_hash", nullptr},
                                                       {"questions", Json::array()},
                                                       {"assessments", Json::array({practice})}}));
    ASSERT_EQ(reply.at("accepted").size(), 1u);

    QTemporaryDir dir;
    MemorySecrets keystore;
    MemorySecrets secrets;
    NoDemoFrames frames;
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    ApiClient client(demo.serviceUrl().toString());
    const Json login = runTask(
        client.login(device.fingerprint, DemoService::studentLogin(), options.studentPassword, device.publicKey));
    StudyAppOptions appOptions;
    appOptions.serviceUrl = demo.serviceUrl().toString();
    StudyApp app(
        dir.filePath(QStringLiteral("account")), keystore, frames, []() -> QCoro::Task<void> { co_return; },
        dir.filePath(QStringLiteral("packs")), secrets, AppConfig::signingPublicKey(), appOptions);
    runTask(app.start());
    runTask(app.acceptLogin(login));
    runTask(app.sync(), 60000);
    EXPECT_FALSE(app.schoolSyncProblem()) << app.schoolSyncProblem().value_or(QString()).toStdString();
    std::optional<SchoolTest> published;
    for (const SchoolTest& test : app.school().tests())
        if (test.uuid == QLatin1String("demo-ta-2")) published = test;
    ASSERT_TRUE(published);
    EXPECT_EQ(published->title, "SS2 English comprehension");
    EXPECT_EQ(published->questionCount, 2);
    runTask(app.close(), 60000);
}

} // namespace
} // namespace qb::test
