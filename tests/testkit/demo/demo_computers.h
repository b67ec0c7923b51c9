#pragma once

// The demo teacher's and the demo student's computers as tests meet them:
// real TeacherApp and StudyApp sessions signed in to one DemoService, on the
// online service or also linked and signed in to its exam server.
#include "testkit/demo/demo_service.h"
#include "testkit/fake_exam_server.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/async.h"
#include "testkit/manual_tickers.h"
#include "testkit/memory_secrets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace qb::test {

enum class Peer { service, examServer };

inline std::shared_ptr<ExamServerLink> linkTo(DemoService& demo) {
    const auto server = ExamServer::fromCertificate(demo.examServerUrl(), demo.examServer().certificate(),
                                                    AppConfig::signingPublicKey());
    if (!server) throw std::runtime_error("the demo exam server's certificate does not verify");
    return std::make_shared<ExamServerLink>(AppConfig::signingPublicKey(), *server);
}

inline Json signIn(const QString& url, const DeviceIdentity& device, const QString& login, const QString& password) {
    ApiClient client(url);
    return runTask(client.login(device.fingerprint, login, password, device.publicKey));
}

// The demo teacher's computer: signed in to the service, and linked and
// signed in to the exam server when that is the peer.
struct DemoTeacherComputer {
    DemoTeacherComputer(DemoService& demo, Peer peer) {
        const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
        const Json reply = signIn(demo.serviceUrl().toString(), device, DemoService::teacherLogin(),
                                  demo.options().teacherPassword);
        TeacherAppOptions options;
        options.serviceUrl = demo.serviceUrl().toString();
        app = std::make_unique<TeacherApp>(
            dir.filePath(QStringLiteral("account")), keystore, []() -> QCoro::Task<void> { co_return; },
            dir.filePath(QStringLiteral("packs")), secrets, AppConfig::signingPublicKey(), options);
        runTask(app->start());
        runTask(app->acceptLogin(reply));
        if (peer == Peer::examServer) {
            runTask(app->adoptExamServer(linkTo(demo)));
            runTask(app->acceptExamServerLogin(
                signIn(demo.examServerUrl(), device, DemoService::teacherLogin(), demo.options().teacherPassword)));
        }
        sync();
    }
    ~DemoTeacherComputer() { runTask(app->close(), 60000); }

    void sync() {
        waitUntil([&] { return !app->syncRunning(); }, 60000);
        runTask(app->sync(false), 60000);
        EXPECT_FALSE(app->syncProblem()) << app->syncProblem().value_or(QString()).toStdString();
    }

    QTemporaryDir dir;
    MemorySecrets keystore;
    MemorySecrets secrets;
    std::unique_ptr<TeacherApp> app;
};

class NoDemoFrames : public FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> camera() override { co_return std::nullopt; }
    QCoro::Task<void> release() override { co_return; }
};

// The demo student's computer, in the same way.
struct DemoStudentComputer {
    DemoStudentComputer(DemoService& demo, Peer peer) {
        const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
        const Json reply = signIn(demo.serviceUrl().toString(), device, DemoService::studentLogin(),
                                  demo.options().studentPassword);
        StudyAppOptions options;
        options.serviceUrl = demo.serviceUrl().toString();
        app = std::make_unique<StudyApp>(
            dir.filePath(QStringLiteral("account")), keystore, frames, []() -> QCoro::Task<void> { co_return; },
            dir.filePath(QStringLiteral("packs")), secrets, AppConfig::signingPublicKey(), options);
        app->setSchoolTickers(tickers.factory());
        runTask(app->start());
        runTask(app->acceptLogin(reply));
        if (peer == Peer::examServer) {
            runTask(app->adoptExamServer(linkTo(demo)));
            runTask(app->acceptExamServerLogin(
                signIn(demo.examServerUrl(), device, DemoService::studentLogin(), demo.options().studentPassword)));
        }
    }
    ~DemoStudentComputer() { runTask(app->close(), 60000); }

    std::optional<SchoolTest> test(const QString& uuid) {
        for (const SchoolTest& t : app->school().tests())
            if (t.uuid == uuid) return t;
        return std::nullopt;
    }

    QTemporaryDir dir;
    MemorySecrets keystore;
    MemorySecrets secrets;
    NoDemoFrames frames;
    ManualTickers tickers;
    std::unique_ptr<StudyApp> app;
};

} // namespace qb::test
