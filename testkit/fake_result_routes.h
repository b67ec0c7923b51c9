#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace qb::test {

class FakeExamServer;
class FakeService;

// The result routes of an assessment, on the fake online service or on the
// fake exam server (the same paths under "/api/app/v1" on either):
//   POST /school/assessments/<uuid>/remark    {"sittings", "answers"}
//   POST /school/assessments/<uuid>/regrade   {"changed", "score"}
//   GET  /school/assessments/<uuid>/sms       {"rows"}
//   GET  /school/assessments/<uuid>/slips     {"url"}
// Each answers the scripted reply of its kind (a refusal too) at the time of
// the request; the POST bodies are recorded.
class FakeResultRoutes {
public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    explicit FakeResultRoutes(FakeService& service);
    explicit FakeResultRoutes(FakeExamServer& server);

    // Puts the four routes of the assessment up (once).
    void serve(const QString& uuid);

    Reply remarkReply = Reply::json(Json{{"sittings", 0}, {"answers", 0}});
    Reply regradeReply = Reply::json(Json{{"changed", 0}, {"score", 0}});
    Reply smsReply = Reply::json(Json{{"rows", Json::array()}});
    Reply slipsReply = Reply::json(Json{{"url", "http://127.0.0.1/slips"}});

    // The bodies of the remark and regrade requests, in order.
    const QList<Json>& remarks() const { return remarks_; }
    const QList<Json>& regrades() const { return regrades_; }
    int smsReads() const { return smsReads_; }
    int slipsReads() const { return slipsReads_; }

private:
    std::function<void(QByteArray, QString, FakeHttpServer::Handler)> install_;
    QSet<QString> served_;
    QList<Json> remarks_;
    QList<Json> regrades_;
    int smsReads_ = 0;
    int slipsReads_ = 0;
};

} // namespace qb::test
