#include "testkit/demo/demo_teaching.h"

#include "testkit/demo/demo_school_records.h"
#include "testkit/fake_service.h"
#include "testkit/fake_teaching_routes.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

namespace qb::test {

namespace {

Json topic(qint64 subjectId, const char* subject, const char* name, double accuracy, const char* state,
           const char* label) {
    return Json{{"subject_id", subjectId}, {"subject", subject}, {"name", name},
                {"accuracy", accuracy},    {"state", state},     {"state_label", label}};
}

FakeHttpServer::Reply page(const QByteArray& html) {
    return FakeHttpServer::Reply::raw(html).withHeader("Content-Type", "text/html; charset=utf-8");
}

} // namespace

std::unique_ptr<FakeTeachingRoutes> installDemoTeaching(FakeService& service, FakeTeacherRoutes& teacher,
                                                        const DemoSchoolRecords& records, qint64 teacherId) {
    // The sample school's questions, for the revision tests.
    Json questions = Json::array();
    QFile file(QStringLiteral(":/demo/content/teacher.json"));
    if (file.open(QIODevice::ReadOnly)) {
        try {
            questions = parseJson(file.readAll()).value("questions", Json::array());
        } catch (const std::exception&) {
            // The teacher school reports an unreadable sample at start.
        }
    }
    auto routes = std::make_unique<FakeTeachingRoutes>(service, teacher);
    const QString base = service.baseUrl().toString();
    const QString sampleMade = QStringLiteral("2026-03-02T08:30:00Z");
    const Json sample{{"about", "class"}, {"class_id", 21}, {"subject_id", 4}, {"period", "session"}};
    service.routeSite("GET", QStringLiteral("/reports/sample"), [&records, sample, sampleMade](const FakeHttpServer::Request&) {
        return page(records.report(sample, QDateTime::fromString(sampleMade, Qt::ISODate)));
    });
    const auto heading = records.reportHeading(sample);
    routes->reports = Json{{"reports", Json::array({Json{{"title", QStringLiteral("Report on ") + heading.first},
                                                         {"subtitle", heading.second},
                                                         {"made_at", sampleMade},
                                                         {"link", base + QStringLiteral("/reports/sample")}}})}};
    // A report the teacher makes is a page of what the school holds when it is opened.
    FakeTeachingRoutes* made = routes.get();
    routes->makeAnswer = [&service, &records, made](const Json& body) -> std::optional<FakeHttpServer::Reply> {
        if (!body.is_object() || !body.value("about", Json()).is_string()) return std::nullopt;
        const int n = int(made->madeBodies().size());
        const QString path = QStringLiteral("/reports/%1").arg(n);
        const QDateTime madeAt = QDateTime::currentDateTimeUtc();
        service.routeSite("GET", path, [&records, body, madeAt](const FakeHttpServer::Request&) {
            return page(records.report(body, madeAt));
        });
        const auto [title, subtitle] = records.reportHeading(body);
        const QString link = service.baseUrl().toString(QUrl::StripTrailingSlash) + path;
        Json& list = made->reports["reports"];
        if (!list.is_array()) list = Json::array();
        list.insert(list.begin(), Json{{"title", QStringLiteral("Report on ") + title}, {"subtitle", subtitle},
                                       {"made_at", isoUtc(madeAt)}, {"link", link}});
        return FakeHttpServer::Reply::json(Json{{"link", link}});
    };
    routes->teaching = Json{
        {"classes",
         Json::array({Json{{"id", 21}, {"name", "SS2 Gold"}, {"level", "SS2"}, {"students", 2}, {"practised", 2},
                           {"questions", 86}, {"exam_average", 0.58},
                           {"topics", Json::array({topic(4, "Chemistry", "Chemical equations", 0.42, "not_yet", "Not yet"),
                                                   topic(2, "Mathematics", "Indices", 0.55, "shaky", "Shaky"),
                                                   topic(4, "Chemistry", "The mole", 0.61, "shaky", "Shaky")})}},
                      Json{{"id", 22}, {"name", "SS2 Blue"}, {"level", "SS2"}, {"students", 1}, {"practised", 0},
                           {"questions", 12}, {"topics", Json::array()}}})},
        {"asked", Json::array({Json{{"topic", "The mole"}, {"students", 2}},
                               Json{{"topic", "Balancing equations"}, {"students", 3}}})}};
    routes->offerRevisions({21, 22});
    // The demo teacher's draft, of her own questions of the subject.
    routes->draft = [questions, teacherId](const QString& uuid, const QString& title, qint64 classId, qint64 subjectId) {
        Json refs = Json::array();
        for (const Json& question : questions)
            if (question.value("subject_id", Json()) == Json(subjectId)) refs.push_back(Json{{"uuid", question["uuid"]}});
        return Json{{"uuid", uuid},           {"version", 1},         {"deleted", false},
                    {"author_id", teacherId}, {"title", title},       {"kind", "test"},
                    {"subject_id", subjectId}, {"term", 2},           {"season_id", 2026},
                    {"class_ids", Json::array({classId})},            {"student_ids", Json::array()},
                    {"duration_minutes", 30}, {"questions", refs},    {"settings", Json::object()},
                    {"sat", 0},               {"locked", false}};
    };
    return routes;
}

} // namespace qb::test
