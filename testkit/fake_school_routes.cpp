#include "testkit/fake_school_routes.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_test.h"
#include "testkit/fake_exam_server.h"

#include <QSet>

namespace qb::test {
namespace {

QString textField(const Json& obj, const char* key) {
    return obj.is_object() && obj.contains(key) && obj[key].is_string() ? obj[key].get<QString>() : QString();
}

FakeHttpServer::Reply badRequest() {
    return FakeHttpServer::Reply::json({{"error", "bad_request"}, {"message", "That request could not be read."}}, 400);
}

// Reads the request's body into `body`; false unless it is a JSON object.
bool readObjectBody(const FakeHttpServer::Request& request, Json& body) {
    try {
        body = parseJson(request.body);
    } catch (const JsonError&) {
        return false;
    }
    return body.is_object();
}

} // namespace

FakeSchoolRoutes::FakeSchoolRoutes(FakeService& service) {
    install_ = [&service](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        service.route(std::move(method), std::move(path), std::move(handler));
    };
    now_ = [&service] { return service.now(); };
    installAll();
}

FakeSchoolRoutes::FakeSchoolRoutes(FakeExamServer& server) {
    install_ = [&server](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        server.route(std::move(method), std::move(path), std::move(handler));
    };
    now_ = [&server] { return server.now(); };
    installAll();
}

void FakeSchoolRoutes::installAll() {
    install_("POST", QStringLiteral("/school/sync"), [this](const Request& request) { return sync(request); });
}

void FakeSchoolRoutes::installTestRoutes(const QString& uuid) {
    const QString base = QStringLiteral("/school/tests/") + uuid;
    install_("POST", base + QStringLiteral("/open"), [this, uuid](const Request& r) { return open(uuid, r); });
    install_("POST", base + QStringLiteral("/checkin"), [this, uuid](const Request& r) { return checkIn(uuid, r); });
    install_("POST", base + QStringLiteral("/frame"), [this, uuid](const Request& r) { return frame(uuid, r); });
}

QString FakeSchoolRoutes::addTest(Json meta, Json questions, bool sealed) {
    Test test;
    if (!meta.contains("version")) meta["version"] = 1;
    test.meta = std::move(meta);
    test.questions = std::move(questions);
    test.sealed = sealed;
    test.key = QbCrypto::randomBytes(32);
    const QString uuid = textField(test.meta, "uuid");
    tests_.insert(uuid, test);
    installTestRoutes(uuid);
    return uuid;
}

void FakeSchoolRoutes::hideTest(const QString& uuid) { tests_[uuid].hidden = true; }

void FakeSchoolRoutes::refuseOpen(const QString& uuid, int status, QString error, QString message) {
    tests_[uuid].openRefusal = Reply::json({{"error", error}, {"message", message}}, status);
}

void FakeSchoolRoutes::setFault(Fault fault, int status, QString message) {
    setFault(QString(), fault, status, std::move(message));
}

void FakeSchoolRoutes::setFault(const QString& route, Fault fault, int status, QString message) {
    faults_.insert(route, FaultState{fault, status, std::move(message)});
}

std::optional<FakeSchoolRoutes::Reply> FakeSchoolRoutes::faultFor(const QString& route) const {
    FaultState state = faults_.value(route);
    if (state.fault == Fault::None) state = faults_.value(QString());
    switch (state.fault) {
    case Fault::None: return std::nullopt;
    case Fault::Offline: {
        Reply reply;
        reply.dropConnection = true;
        return reply;
    }
    case Fault::Refuse: return Reply::json({{"error", "refused"}, {"message", state.message}}, state.status);
    }
    return std::nullopt;
}

Json FakeSchoolRoutes::testJson(const Test& test) const {
    Json out = test.meta;
    if (test.sealed) {
        const qint64 version = test.meta.value("version", 1);
        out["sealed_paper"] = SealedPaper::seal(test.questions, test.key, version).toJson();
    } else {
        out["questions"] = test.questions;
    }
    return out;
}

FakeSchoolRoutes::Reply FakeSchoolRoutes::sync(const Request& request) {
    if (auto fault = faultFor(QStringLiteral("sync"))) return *fault;
    Json body;
    if (!readObjectBody(request, body)) return badRequest();
    syncBodies_.append(body);

    Json accepted = Json::array();
    Json rejected = Json::array();
    if (body.contains("hand_ins") && body["hand_ins"].is_array())
        for (const Json& handIn : body["hand_ins"]) {
            const QString id = textField(handIn, "id");
            handIns_.append(handIn);
            if (refuseHandIns_.contains(id)) {
                rejected.push_back(Json{{"id", id}, {"reason", refuseHandIns_.value(id)}});
                continue;
            }
            accepted.push_back(id);
            if (!kept_.contains(id)) {
                kept_.insert(id, handIn);
                const QString uuid = textField(handIn, "assessment_uuid");
                if (tests_.contains(uuid)) {
                    Json& meta = tests_[uuid].meta;
                    meta["attempts_used"] = meta.value("attempts_used", 0) + 1;
                }
                if (onHandIn) onHandIn(handIn);
            }
        }

    Json tests = Json::array();
    Json hidden = Json::array();
    for (const Test& test : tests_) {
        if (test.hidden) hidden.push_back(textField(test.meta, "uuid"));
        else tests.push_back(testJson(test));
    }
    Json resultList = Json::array();
    QSet<QString> listed;
    for (const Json& result : results) {
        resultList.push_back(result);
        listed.insert(textField(result, "id"));
    }
    if (heldResults)
        for (auto kept = kept_.cbegin(); kept != kept_.cend(); ++kept)
            if (!listed.contains(kept.key()))
                resultList.push_back(Json{{"id", kept.key()},
                                          {"assessment_uuid", textField(*kept, "assessment_uuid")},
                                          {"released", false},
                                          {"submitted_at", kept->value("submitted_at", Json())}});
    Json reply = Json{{"accepted", accepted},         {"rejected", rejected},  {"assessments", tests},
                      {"assessments_hidden", hidden}, {"results", resultList}, {"materials", materials},
                      {"school", school},             {"server_time", isoUtc(now_())}};
    if (!proctor.is_null()) reply["proctor"] = proctor;
    if (givesCursor) reply["cursor"] = ++cursor_;
    return Reply::json(reply);
}

FakeSchoolRoutes::Reply FakeSchoolRoutes::open(const QString& uuid, const Request& request) {
    if (auto fault = faultFor(QStringLiteral("open"))) return *fault;
    ++opens_;
    const Test test = tests_.value(uuid);
    if (test.openRefusal) return *test.openRefusal;
    if (test.hidden) return Reply::json({{"error", "not_found"}}, 404);
    Json body;
    if (!readObjectBody(request, body) || !body.contains("version")) return badRequest();
    const QByteArray key = test.wrongKey ? QbCrypto::randomBytes(32) : test.key;
    return Reply::json({{"key", QString::fromLatin1(base64(key))}, {"server_now", isoUtc(now_())}});
}

FakeSchoolRoutes::Reply FakeSchoolRoutes::checkIn(const QString& uuid, const Request& request) {
    if (auto fault = faultFor(QStringLiteral("checkin"))) return *fault;
    Json body;
    if (!readObjectBody(request, body)) return badRequest();
    body["assessment_uuid"] = uuid;
    checkIns_.append(body);
    const QString key = textField(body, "exit_key");
    if (!key.isEmpty()) exitKeys_.insert(textField(body, "sitting_id"), key);
    Json reply = checkInAnswer ? checkInAnswer(uuid, body) : checkInReply;
    reply["server_time"] = isoUtc(now_());
    return Reply::json(reply);
}

FakeSchoolRoutes::Reply FakeSchoolRoutes::frame(const QString& uuid, const Request& request) {
    if (auto fault = faultFor(QStringLiteral("frame"))) return *fault;
    const std::optional<QList<FormPart>> parts = parseMultipart(request);
    if (!parts) return badRequest();
    Frame frame;
    frame.testUuid = uuid;
    for (const FormPart& part : *parts) {
        if (part.name == "sitting_id") frame.sittingId = QString::fromUtf8(part.body);
        else if (part.name == "kind") frame.kind = QString::fromUtf8(part.body);
        else if (part.name == "image") frame.image = part.body;
    }
    if (frame.image.isEmpty() || frame.sittingId.isEmpty()) return badRequest();
    frames_.append(frame);
    if (onFrame) onFrame(frame);
    return Reply::json({{"ok", true}});
}

QString FakeSchoolRoutes::exitCode(const QString& sittingId, int n) const {
    const QString key = exitKeys_.value(sittingId);
    if (key.isEmpty()) return {};
    return ExitCodes::code(key, sittingId, n);
}

} // namespace qb::test
