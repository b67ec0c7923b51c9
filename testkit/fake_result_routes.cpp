#include "testkit/fake_result_routes.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"

namespace qb::test {

namespace {

Json bodyOf(const FakeHttpServer::Request& request) {
    try {
        return parseJson(request.body);
    } catch (const std::exception&) {
        return Json(); // recorded as null: the test sees the body was no JSON
    }
}

} // namespace

FakeResultRoutes::FakeResultRoutes(FakeService& service) {
    install_ = [&service](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        service.route(std::move(method), std::move(path), std::move(handler));
    };
}

FakeResultRoutes::FakeResultRoutes(FakeExamServer& server) {
    install_ = [&server](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        server.route(std::move(method), std::move(path), std::move(handler));
    };
}

void FakeResultRoutes::serve(const QString& uuid) {
    if (served_.contains(uuid)) return;
    served_.insert(uuid);
    const QString base = QStringLiteral("/school/assessments/") + uuid;
    install_("POST", base + QStringLiteral("/remark"), [this](const Request& request) {
        remarks_.append(bodyOf(request));
        return remarkReply;
    });
    install_("POST", base + QStringLiteral("/regrade"), [this](const Request& request) {
        regrades_.append(bodyOf(request));
        return regradeReply;
    });
    install_("GET", base + QStringLiteral("/sms"), [this](const Request&) {
        ++smsReads_;
        return smsReply;
    });
    install_("GET", base + QStringLiteral("/slips"), [this](const Request&) {
        ++slipsReads_;
        return slipsReply;
    });
}

} // namespace qb::test
