#include "testkit/fake_teaching_routes.h"

#include "quillbrook/core/number_text.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/teacher_records.h"

#include <QHash>
#include <QStringList>

namespace qb::test {

namespace {

Json bodyOf(const FakeHttpServer::Request& request) {
    try {
        return parseJson(request.body);
    } catch (const std::exception&) {
        return Json();
    }
}

FakeHttpServer::Reply unreadable() {
    FakeHttpServer::Reply reply = FakeHttpServer::Reply::json(Json{{"error", "bad_request"}, {"message", "Unreadable body."}});
    reply.status = 422;
    return reply;
}

} // namespace

FakeTeachingRoutes::FakeTeachingRoutes(FakeService& service, FakeTeacherRoutes& teacher)
    : service_(service), teacher_(teacher) {
    service.route("GET", QStringLiteral("/school/reports"), [this](const FakeHttpServer::Request&) {
        ++reportReads_;
        if (reportsAnswer)
            if (std::optional<Reply> reply = reportsAnswer()) return *reply;
        return Reply::json(reports);
    });
    service.route("POST", QStringLiteral("/school/reports"),
                  [this](const FakeHttpServer::Request& request) { return makeReport(bodyOf(request)); });
    service.route("GET", QStringLiteral("/school/teaching"), [this](const FakeHttpServer::Request&) {
        ++teachingReads_;
        if (teachingAnswer)
            if (std::optional<Reply> reply = teachingAnswer()) return *reply;
        return Reply::json(teaching);
    });
}

QString FakeTeachingRoutes::reportLink(int n) const {
    return service_.baseUrl().toString() + QStringLiteral("/reports/") + QString::number(n);
}

QString FakeTeachingRoutes::draftUuid(int n) { return QStringLiteral("revision-") + QString::number(n); }

FakeTeachingRoutes::Reply FakeTeachingRoutes::makeReport(const Json& body) {
    madeBodies_.append(body);
    if (makeAnswer)
        if (std::optional<Reply> reply = makeAnswer(body)) return *reply;
    if (!body.is_object() || !body.contains("about")) return unreadable();
    const QString link = reportLink(int(madeBodies_.size()));
    const QString about = QString::fromStdString(body.value("about", std::string()));
    static const QHash<QString, QString> spans = {{"week", "This week"},
                                                  {"last_week", "Last week"},
                                                  {"month", "The last 30 days"},
                                                  {"session", "This session"},
                                                  {"all", "Everything"}};
    const QString period = QString::fromStdString(body.value("period", std::string()));
    Json report{{"title", "Report on the " + about.toStdString()},
                {"subtitle", spans.value(period, QStringLiteral("Assessment report"))},
                {"made_at", madeAt},
                {"link", link}};
    if (!reports.is_object()) reports = Json::object();
    if (!reports.contains("reports") || !reports["reports"].is_array()) reports["reports"] = Json::array();
    reports["reports"].insert(reports["reports"].begin(), report);
    return Reply::json(Json{{"link", link}});
}

void FakeTeachingRoutes::offerRevisions(const QList<qint64>& classIds) {
    for (qint64 classId : classIds)
        service_.route("POST", QStringLiteral("/school/classes/") + QString::number(classId) + QStringLiteral("/revision"),
                       [this, classId](const FakeHttpServer::Request& request) {
                           return revision(classId, bodyOf(request));
                       });
}

FakeTeachingRoutes::Reply FakeTeachingRoutes::revision(qint64 classId, const Json& body) {
    revisionAsks_.append(RevisionAsk{classId, body});
    if (revisionAnswer)
        if (std::optional<Reply> reply = revisionAnswer(classId, body)) return *reply;
    if (!body.is_object() || !body.value("subject_id", Json()).is_number_integer()) return unreadable();
    const qint64 subjectId = body["subject_id"].get<qint64>();

    // The draft covers the class's topics of that subject, as the summary has them.
    QStringList topics;
    QString className = QStringLiteral("class ") + QString::number(classId);
    for (const Json& summary : teaching.value("classes", Json::array())) {
        if (!summary.is_object() || summary.value("id", Json()) != Json(classId)) continue;
        if (summary.value("name", Json()).is_string())
            className = QString::fromStdString(summary["name"].get<std::string>());
        for (const Json& topic : summary.value("topics", Json::array()))
            if (topic.is_object() && topic.value("subject_id", Json()) == Json(subjectId)
                && topic.value("name", Json()).is_string())
                topics << QString::fromStdString(topic["name"].get<std::string>());
    }
    const QString uuid = draftUuid(int(revisionAsks_.size()));
    qsizetype count = 10;
    if (putDraftOut) {
        const QString title = QStringLiteral("Revision: ") + className;
        if (draft) {
            const Json made = draft(uuid, title, classId, subjectId);
            count = qsizetype(made.value("questions", Json::array()).size());
            teacher_.assessments.push_back(made);
        } else {
            TAssessment made = teacherAssessment(uuid, QStringLiteral("test"));
            made.title = title;
            made.subjectId = subjectId;
            made.classIds = {classId};
            made.publishedAt.reset();
            teacher_.assessments.push_back(serverAssessment(made));
        }
    }
    return Reply::json(Json{{"uuid", uuid}, {"count", count}, {"topics", topics.join(QStringLiteral(", "))}});
}

} // namespace qb::test
