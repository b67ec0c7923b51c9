#include "testkit/teacher_session.h"

#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "testkit/async.h"

#include <stdexcept>

namespace qb::test {

TeacherSession::TeacherSession() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the session");
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    service.setNow(clock.nowUtc());
    if (!service.listen()) throw std::runtime_error("the fake service could not listen");
    routes = std::make_unique<FakeTeacherRoutes>(service);
    const DeviceIdentity device = runTask(DeviceIdentity::load(keystore));
    const auto publicKey = fromBase64(device.publicKey.toLatin1());
    if (!publicKey) throw std::runtime_error("the device key is not base64");
    packs = std::make_unique<FakePacks>(service, *publicKey);
}

TeacherSession::~TeacherSession() {
    for (auto& app : apps_)
        if (app) runTask(app->close());
}

Json TeacherSession::staffAccount(qint64 id, qint64 schoolId) {
    return Json{{"id", id},
                {"name", "Mrs Bello"},
                {"role", "teacher"},
                {"school", Json{{"id", schoolId}, {"name", "Greenfield College"}, {"code", "GFC"}}}};
}

Json TeacherSession::loginReply(qint64 schoolId) const {
    return Json{{"token", service.token()},
                {"account", staffAccount(900, schoolId)},
                {"server_time", isoUtc(service.now())}};
}

FakeExamServer& TeacherSession::examServer() {
    if (!examServer_) {
        examServer_ = std::make_unique<FakeExamServer>();
        examServer_->setIdentity(101);
        examServer_->setNow(clock.nowUtc());
        if (!examServer_->listen()) throw std::runtime_error("the fake exam server could not listen");
        serverRoutes_ = std::make_unique<FakeTeacherRoutes>(*examServer_);
    }
    return *examServer_;
}

FakeTeacherRoutes& TeacherSession::serverRoutes() {
    examServer();
    return *serverRoutes_;
}

std::shared_ptr<ExamServerLink> TeacherSession::link() {
    FakeExamServer& server = examServer();
    const auto linked = ExamServer::fromCertificate(server.url(), server.certificate(), service.signingKey().publicKey);
    if (!linked) throw std::runtime_error("the fake exam server's certificate does not verify");
    return std::make_shared<ExamServerLink>(service.signingKey().publicKey, *linked, clock);
}

TeacherApp& TeacherSession::make(std::optional<QString> url, std::shared_ptr<ExamServerLink> link) {
    TeacherAppOptions options;
    options.serviceUrl = url ? *url : service.baseUrl().toString();
    options.clock = &clock;
    options.tickers = tickers.factory();
    options.readerLimit = readerLimit;
    apps_.push_back(std::make_unique<TeacherApp>(
        accountFolder(), keystore,
        [this]() -> QCoro::Task<void> {
            ++signOuts;
            co_return;
        },
        packFolder(), secrets, service.signingKey().publicKey, options));
    TeacherApp& app = *apps_.back();
    if (link) runTask(app.adoptExamServer(std::move(link)));
    return app;
}

TeacherApp& TeacherSession::open(std::optional<QString> url, std::shared_ptr<ExamServerLink> link) {
    TeacherApp& app = make(std::move(url), std::move(link));
    runTask(app.start());
    return app;
}

TeacherApp& TeacherSession::signedIn() {
    TeacherApp& app = open();
    runTask(app.acceptLogin(loginReply()));
    settle(app);
    return app;
}

void TeacherSession::settle(TeacherApp& app) {
    if (!waitUntil([&] { return !app.syncRunning(); })) throw std::runtime_error("the sync did not end");
}

void TeacherSession::close(TeacherApp& app) {
    for (auto& held : apps_) {
        if (held.get() != &app) continue;
        runTask(held->close());
        held.reset();
        return;
    }
}

void TeacherSession::drop(TeacherApp& app) {
    for (auto& held : apps_)
        if (held.get() == &app) held.reset();
}

int TeacherSession::requestsTo(const QString& path) const {
    int n = 0;
    for (const auto& request : service.requests())
        if (request.path == FakeService::apiPath(path)) ++n;
    return n;
}

} // namespace qb::test
