#include "testkit/fake_teacher_routes.h"

namespace qb::test {

namespace {

using Reply = FakeHttpServer::Reply;

Reply refusal(int status, const QString& message) {
    return Reply::json(Json{{"error", "refused"}, {"message", message}}, status);
}

QString kindOf(const char* list) {
    const std::string name(list);
    if (name == "questions") return QStringLiteral("question");
    if (name == "assessments") return QStringLiteral("assessment");
    return QStringLiteral("material");
}

} // namespace

FakeTeacherRoutes::FakeTeacherRoutes(FakeService& service) {
    install_ = [&service](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        service.route(std::move(method), std::move(path), std::move(handler));
    };
    clockNow_ = [&service] { return service.now(); };
    installAll();
}

FakeTeacherRoutes::FakeTeacherRoutes(FakeExamServer& server) {
    install_ = [&server](QByteArray method, QString path, FakeHttpServer::Handler handler) {
        server.route(std::move(method), std::move(path), std::move(handler));
    };
    clockNow_ = [&server] { return server.now(); };
    installAll();
}

void FakeTeacherRoutes::installAll() {
    installImports();
    install_("POST", QStringLiteral("/school/sync"), [this](const Request& request) { return sync(request); });

    install_("GET", QStringLiteral("/school/carry"), [this](const Request&) {
        ++carryStatusReads_;
        return Reply::json(carryStatus);
    });
    install_("POST", QStringLiteral("/school/carry/give"), [this](const Request& request) {
        const Json body = parseJson(request.body);
        carryGives_ << body;
        if (refuseGive) {
            const int status = *refuseGive;
            refuseGive.reset();
            return refusal(status, QStringLiteral("The exam server did not take that."));
        }
        if (body.contains("parcel") && body["parcel"].is_object() && body["parcel"].contains("server_time"))
            carryStatus["last_pull_at"] = body["parcel"]["server_time"];
        if (body.contains("receipt")) carryStatus["results"] = nullptr;
        return Reply::json(carryStatus);
    });
    install_("POST", QStringLiteral("/school/carry"), [this](const Request& request) {
        carryPosts_ << parseJson(request.body);
        if (carryFailure) return *carryFailure;
        return Reply::json(carryReply);
    });

    install_("POST", QStringLiteral("/school/scores"), [this](const Request& request) {
        const Json body = parseJson(request.body);
        scorePosts_ << body;
        if (scoresAnswer)
            if (auto answer = scoresAnswer(body, int(scorePosts_.size()))) return *answer;
        return Reply::json(sentPushes(body));
    });
    install_("GET", QStringLiteral("/school/scores"), [this](const Request&) {
        ++bookFetches_;
        return Reply::json(scoreBook);
    });
}

Json FakeTeacherRoutes::sentPushes(const Json& body) {
    Json pushes = Json::array();
    for (const Json& sheet : body.value("sheets", Json::array())) {
        Json rows = Json::array();
        for (const Json& row : sheet.value("rows", Json::array()))
            rows.push_back(Json{{"tag", row.value("tag", Json())}, {"status", "saved"}, {"stamp", "s2"}});
        pushes.push_back(Json{{"uuid", sheet.value("uuid", Json())},
                              {"status", "sent"},
                              {"result", Json{{"message", nullptr}, {"rows", rows}}},
                              {"sent_at", "2026-03-02T10:00:00.000Z"}});
    }
    return Json{{"pushes", pushes}};
}

FakeHttpServer::Reply FakeTeacherRoutes::sync(const Request& request) {
    Json body;
    try {
        body = parseJson(request.body);
    } catch (const std::exception&) {
        return refusal(400, QStringLiteral("Not JSON."));
    }
    if (!body.is_object() || !body.contains("roster_hash")) {
        if (studentForm) return studentForm(request);
        return refusal(422, QStringLiteral("Not a teacher's sync."));
    }
    syncBodies_ << body;
    if (onSync) onSync(body);
    if (answer)
        if (auto given = answer(body)) return *given;

    Json reply = Json::object();
    Json accepted = Json::array();
    Json copies = Json::array();
    Json rejected = Json::array();
    for (const char* list : {"questions", "assessments", "materials"}) {
        if (!body.contains(list)) continue;
        for (const Json& record : body[list]) {
            const QString uuid = record.value("uuid", QString());
            const qint64 version = record.value("base_version", qint64(0)) + 1;
            if (refuse.contains(uuid)) {
                rejected.push_back(Json{{"kind", kindOf(list)}, {"uuid", uuid}, {"reason", refuse.value(uuid)}});
                continue;
            }
            if (copy.contains(uuid)) {
                const Copy made = copy.value(uuid);
                copies.push_back(Json{{"kind", kindOf(list)},
                                      {"from_uuid", uuid},
                                      {"uuid", made.uuid},
                                      {"version", 1},
                                      {"reason", made.reason}});
                kept_.insert(made.uuid, record);
                continue;
            }
            Json item = Json{{"kind", kindOf(list)}, {"uuid", uuid}, {"version", version}};
            if (std::string(list) == "assessments" && problems.contains(uuid)) {
                Json texts = Json::array();
                for (const QString& problem : problems.value(uuid)) texts.push_back(problem);
                item["problems"] = texts;
            }
            accepted.push_back(item);
            kept_.insert(uuid, record);
        }
    }
    Json marked = Json::array();
    for (const Json& mark : body.value("marks", Json::array())) {
        const QString id = mark.value("answer_id", QString());
        if (refuse.contains(id)) rejected.push_back(Json{{"kind", "mark"}, {"uuid", id}, {"reason", refuse.value(id)}});
        else marked.push_back(id);
    }
    reply["accepted"] = accepted;
    reply["copies"] = copies;
    reply["marked"] = marked;
    reply["rejected"] = rejected;
    reply["questions"] = std::exchange(questions, Json::array());
    reply["assessments"] = std::exchange(assessments, Json::array());
    reply["assessments_hidden"] = std::exchange(assessmentsHidden, Json::array());
    reply["results"] = std::exchange(results, Json::array());
    reply["materials"] = std::exchange(materials, Json::array());
    if (!school.is_null()) reply["school"] = school;
    if (!roster.is_null()) reply["roster"] = roster;
    reply["roster_hash"] = rosterHash;
    if (!now.is_null()) reply["now"] = now;
    if (!seasons.is_null()) reply["seasons"] = seasons;
    if (!subjects.is_null()) reply["subjects"] = subjects;
    if (!reminders.is_null()) reply["reminders"] = reminders;
    reply["cursor"] = ++cursor_;
    reply["server_time"] = isoUtc(clockNow_());
    reply["more"] = more > 0;
    if (more > 0) --more;
    if (tweak) tweak(reply, body);
    return Reply::json(reply);
}

void FakeTeacherRoutes::acceptFile(const QString& uuid, Json material) {
    const QString base = QStringLiteral("/school/materials/") + uuid;
    const Json answer = material.is_null() ? Json::object() : Json{{"material", material}};
    install_("POST", base + QStringLiteral("/uploaded"), [this, answer](const Request& request) {
        uploaded_ << parseJson(request.body);
        return Reply::json(answer);
    });
    install_("POST", base + QStringLiteral("/file"), [this, answer](const Request& request) {
        files_ << request;
        return Reply::json(answer);
    });
}

void FakeTeacherRoutes::installImports() {
    install_("POST", QStringLiteral("/school/question-imports"), [this](const Request& request) {
        importReads_ << request;
        if (refuseImports) return refusal(*refuseImports, QStringLiteral("Questions cannot be read here."));
        const QString uuid = QStringLiteral("import-%1").arg(importReads_.size());
        Json reply = importReply;
        if (readPaper) {
            std::optional<Json> paper = readPaper(request);
            if (!paper) return refusal(422, unreadable);
            reply = std::move(*paper);
        }
        reply["uuid"] = uuid.toStdString();
        const QString base = QStringLiteral("/school/question-imports/") + uuid;
        install_("POST", base + QStringLiteral("/accept"), [this, uuid, request](const Request& accepting) {
            const Json body = parseJson(accepting.body);
            importAccepts_ << Json{{"uuid", uuid.toStdString()}, {"body", body}};
            return Reply::json(accept ? accept(request, body) : acceptReply);
        });
        install_("DELETE", base, [this, uuid](const Request&) {
            importDiscards_ << uuid;
            return Reply::raw({}, 204);
        });
        if (const auto items = reply.find("items"); items != reply.end() && items->is_array())
            for (const Json& row : *items)
                if (row.is_object() && row.contains("row") && row["row"].is_number_integer()) {
                    const QString rowPath = base + QStringLiteral("/questions/") + QString::number(row["row"].get<qint64>());
                    install_("PUT", rowPath, [reply](const Request&) { return Reply::json(reply); });
                    install_("POST", rowPath + QStringLiteral("/join"), [reply](const Request&) { return Reply::json(reply); });
                }
        return Reply::json(reply);
    });
}

void FakeTeacherRoutes::refuseFile(const QString& uuid, int status, const QString& message) {
    const QString base = QStringLiteral("/school/materials/") + uuid;
    for (const QString& path : {base + QStringLiteral("/uploaded"), base + QStringLiteral("/file")})
        install_("POST", path, [this, status, message](const Request& request) {
            files_ << request;
            return refusal(status, message);
        });
}

void FakeTeacherRoutes::answerPrint(const QString& uuid, Reply reply) {
    install_("GET", QStringLiteral("/school/assessments/") + uuid + QStringLiteral("/print"),
             [reply](const Request&) { return reply; });
}

} // namespace qb::test
