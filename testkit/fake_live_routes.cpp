#include "testkit/fake_live_routes.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

namespace qb::test {

namespace {

FakeHttpServer::Reply badRequest() {
    return FakeHttpServer::Reply::json({{"error", "bad_request"}, {"message", "That request could not be read."}}, 400);
}

std::optional<Json> objectBody(const FakeHttpServer::Request& request) {
    try {
        Json body = parseJson(request.body);
        if (body.is_object()) return body;
    } catch (const JsonError&) {
    }
    return std::nullopt;
}

QString frameKey(const QString& uuid, qint64 studentId, const QString& kind) {
    return uuid + QLatin1Char('/') + QString::number(studentId) + QLatin1Char('/') + kind;
}

} // namespace

FakeLiveRoutes::FakeLiveRoutes(FakeService& service) {
    install_ = [&service](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        service.route(std::move(method), std::move(path), std::move(handler));
    };
    installAll();
}

FakeLiveRoutes::FakeLiveRoutes(FakeExamServer& server) {
    install_ = [&server](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        server.route(std::move(method), std::move(path), std::move(handler));
    };
    installAll();
}

void FakeLiveRoutes::installAll() {
    install_("GET", QStringLiteral("/school/live"), [this](const Request&) {
        return answer(QStringLiteral("list"), [this] { return Reply::json(Json{{"assessments", list_}}); });
    });
}

void FakeLiveRoutes::installExam(const QString& uuid) {
    if (installed_.contains(uuid)) return;
    installed_.insert(uuid);
    const QString base = QStringLiteral("/school/live/") + uuid;
    install_("GET", base, [this, uuid](const Request&) {
        return answer(QStringLiteral("rows"), [this, uuid] {
            const Exam& e = exams_[uuid];
            // The candidates listed can be watched: their picture routes answer.
            for (const Json& row : e.rows)
                if (row.is_object() && row.contains("student_id") && row["student_id"].is_number_integer())
                    installFrames(uuid, row["student_id"].get<qint64>());
            Json reply{{"rows", e.rows}, {"notices", e.notices}};
            if (!e.proctor.is_null()) reply["proctor"] = e.proctor;
            return Reply::json(reply);
        });
    });
    install_("POST", base, [this, uuid](const Request& r) {
        record(uuid, QStringLiteral("act"), r);
        return answer(QStringLiteral("act"), [this, uuid, r] { return act(uuid, r); });
    });
    install_("POST", base + QStringLiteral("/watch"), [this, uuid](const Request& r) {
        record(uuid, QStringLiteral("watch"), r);
        return answer(QStringLiteral("watch"), [this, uuid, r] { return watch(uuid, r); });
    });
    install_("POST", base + QStringLiteral("/keep"), [this, uuid](const Request& r) {
        record(uuid, QStringLiteral("keep"), r);
        return answer(QStringLiteral("keep"), [this, uuid, r] { return keep(uuid, r); });
    });
    install_("POST", base + QStringLiteral("/notice"), [this, uuid](const Request& r) {
        record(uuid, QStringLiteral("notice"), r);
        return answer(QStringLiteral("notice"), [this, uuid, r] { return notice(uuid, r); });
    });
    for (const Json& row : exams_[uuid].rows)
        if (row.is_object() && row.contains("student_id") && row["student_id"].is_number_integer())
            installFrames(uuid, row["student_id"].get<qint64>());
}

void FakeLiveRoutes::installFrames(const QString& uuid, qint64 studentId) {
    for (const QString kind : {QStringLiteral("screen"), QStringLiteral("camera")}) {
        const QString key = frameKey(uuid, studentId, kind);
        if (frameRoutes_.contains(key)) continue;
        frameRoutes_.insert(key);
        install_("GET", QStringLiteral("/school/live/%1/frame/%2/%3").arg(uuid).arg(studentId).arg(kind),
                 [this, key](const Request&) {
                     return answer(QStringLiteral("frame"), [this, key] {
                         frameRequests_.append(key);
                         const std::optional<QByteArray> bytes = frames_.value(key);
                         if (!bytes) return Reply::raw(QByteArray(), 204);
                         return Reply::raw(*bytes).withHeader("Content-Type", "image/jpeg");
                     });
                 });
    }
}

void FakeLiveRoutes::addExam(Json exam) {
    const QString uuid = exam.value("uuid", QString());
    for (Json& listed : list_) {
        if (listed.value("uuid", QString()) == uuid) {
            listed = std::move(exam);
            installExam(uuid);
            return;
        }
    }
    list_.push_back(std::move(exam));
    exams_[uuid];
    installExam(uuid);
}

void FakeLiveRoutes::removeExam(const QString& uuid) {
    Json kept = Json::array();
    for (Json& listed : list_)
        if (listed.value("uuid", QString()) != uuid) kept.push_back(std::move(listed));
    list_ = std::move(kept);
}

bool FakeLiveRoutes::lists(const QString& uuid) const {
    for (const Json& listed : list_)
        if (listed.value("uuid", QString()) == uuid) return true;
    return false;
}

Json& FakeLiveRoutes::exam(const QString& uuid) {
    for (Json& listed : list_)
        if (listed.value("uuid", QString()) == uuid) return listed;
    throw std::runtime_error("no such live exam");
}

Json& FakeLiveRoutes::row(const QString& uuid, qint64 studentId) {
    for (Json& r : exams_[uuid].rows)
        if (r.is_object() && r.value("student_id", Json()) == Json(studentId)) return r;
    throw std::runtime_error("no such candidate");
}

void FakeLiveRoutes::setFrame(const QString& uuid, qint64 studentId, const QString& kind,
                              std::optional<QByteArray> bytes) {
    exams_[uuid];
    installExam(uuid);
    installFrames(uuid, studentId);
    frames_.insert(frameKey(uuid, studentId, kind), std::move(bytes));
}

QByteArray FakeLiveRoutes::jpeg(QRgb color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

void FakeLiveRoutes::replyOnce(const QString& route, Reply reply) { once_[route].push_back(std::move(reply)); }

int FakeLiveRoutes::release() {
    int n = 0;
    while (!held_.empty()) {
        auto send = std::move(held_.front());
        held_.pop_front();
        send();
        ++n;
    }
    return n;
}

FakeLiveRoutes::Reply FakeLiveRoutes::answer(const QString& route, const std::function<Reply()>& normal) {
    counts_[route] += 1;
    Reply reply;
    auto& queued = once_[route];
    if (!queued.empty()) {
        reply = std::move(queued.front());
        queued.pop_front();
    } else {
        reply = normal();
    }
    if (holdNext_.remove(route)) reply.held = [this](std::function<void()> send) { held_.push_back(std::move(send)); };
    return reply;
}

void FakeLiveRoutes::record(const QString& uuid, const QString& route, const Request& request) {
    posted_.append({uuid, route, objectBody(request).value_or(Json())});
}

QList<FakeLiveRoutes::Posted> FakeLiveRoutes::postedTo(const QString& route) const {
    QList<Posted> out;
    for (const Posted& p : posted_)
        if (p.route == route) out.append(p);
    return out;
}

Json FakeLiveRoutes::withMessage(Json reply) const {
    if (message) reply["message"] = *message;
    return reply;
}

FakeLiveRoutes::Reply FakeLiveRoutes::act(const QString& uuid, const Request& request) {
    const std::optional<Json> body = objectBody(request);
    if (!body) return badRequest();
    const QString action = body->value("action", QString());
    const qint64 id = body->value("student_id", qint64(-1));
    Json reply = Json::object();
    for (Json& r : exams_[uuid].rows) {
        if (!r.is_object() || r.value("student_id", Json()) != Json(id)) continue;
        if (action == QLatin1String("pause")) r["status"] = "paused";
        else if (action == QLatin1String("resume")) r["status"] = "writing";
        else if (action == QLatin1String("add_time") && r.contains("seconds_left") && r["seconds_left"].is_number_integer())
            r["seconds_left"] = r["seconds_left"].get<qint64>() + 60 * body->value("minutes", qint64(0));
        else if (action == QLatin1String("stop_submit")) r["status"] = "submitted";
        else if (action == QLatin1String("remove")) r["status"] = "removed";
        else if (action == QLatin1String("block")) {
            r["blocked"] = true;
            r["status"] = "blocked";
        } else if (action == QLatin1String("unblock")) {
            r["blocked"] = false;
            if (r.value("status", QString()) == QLatin1String("blocked")) r["status"] = "not_started";
        } else if (action == QLatin1String("restart")) r["status"] = "not_started";
    }
    if (action == QLatin1String("allow_exit")) {
        QString code = QStringLiteral("0000");
        if (!exitCodes.empty()) {
            code = exitCodes.front();
            exitCodes.pop_front();
        }
        reply["code"] = code;
    }
    return Reply::json(withMessage(reply));
}

FakeLiveRoutes::Reply FakeLiveRoutes::watch(const QString& uuid, const Request& request) {
    const std::optional<Json> body = objectBody(request);
    if (!body) return badRequest();
    const bool on = body->value("on", false);
    const qint64 id = body->value("student_id", qint64(-1));
    // One teacher watches one candidate: a new order ends the earlier watch.
    for (Json& r : exams_[uuid].rows) {
        if (!r.is_object()) continue;
        if (r.value("student_id", Json()) == Json(id) && on) r["watching"] = Json{{"by", teacherName}};
        else if (on || r.value("student_id", Json()) == Json(id)) r.erase("watching");
    }
    Json reply = Json::object();
    if (on) reply["watch"] = Json{{"screen", true}, {"camera", body->value("camera", false)}};
    return Reply::json(withMessage(reply));
}

FakeLiveRoutes::Reply FakeLiveRoutes::keep(const QString& uuid, const Request& request) {
    const std::optional<Json> body = objectBody(request);
    if (!body) return badRequest();
    return Reply::json(withMessage(Json::object()));
}

FakeLiveRoutes::Reply FakeLiveRoutes::notice(const QString& uuid, const Request& request) {
    const std::optional<Json> body = objectBody(request);
    if (!body) return badRequest();
    exams_[uuid].notices.insert(exams_[uuid].notices.begin(), Json{{"text", body->value("text", QString())}, {"by", teacherName}});
    return Reply::json(withMessage(Json::object()));
}

} // namespace qb::test
