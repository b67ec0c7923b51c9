#include "testkit/demo/demo_teaching.h"

#include "testkit/fake_service.h"
#include "testkit/fake_teaching_routes.h"

#include <QFile>

namespace qb::test {

namespace {

// How many made reports get a page behind their link.
constexpr int kReportPages = 50;

Json topic(qint64 subjectId, const char* subject, const char* name, double accuracy, const char* state,
           const char* label) {
    return Json{{"subject_id", subjectId}, {"subject", subject}, {"name", name},
                {"accuracy", accuracy},    {"state", state},     {"state_label", label}};
}

FakeHttpServer::Reply reportPage(const QString& title) {
    const QByteArray html = "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title.toHtmlEscaped().toUtf8()
        + "</title></head><body><h1>" + title.toHtmlEscaped().toUtf8()
        + "</h1><p>A sample report of the demo service.</p></body></html>";
    return FakeHttpServer::Reply::raw(html).withHeader("Content-Type", "text/html; charset=utf-8");
}

} // namespace

std::unique_ptr<FakeTeachingRoutes> installDemoTeaching(FakeService& service, FakeTeacherRoutes& teacher,
                                                        qint64 teacherId) {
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
    service.routeSite("GET", QStringLiteral("/reports/sample"),
                      [](const FakeHttpServer::Request&) { return reportPage(QStringLiteral("SS2 Gold this term")); });
    for (int n = 1; n <= kReportPages; ++n)
        service.routeSite("GET", QStringLiteral("/reports/") + QString::number(n), [n](const FakeHttpServer::Request&) {
            return reportPage(QStringLiteral("Report %1").arg(n));
        });
    routes->reports = Json{{"reports", Json::array({Json{{"title", "SS2 Gold this term"},
                                                         {"subtitle", "Class report · Chemistry"},
                                                         {"made_at", "2026-03-02T08:30:00Z"},
                                                         {"link", base + QStringLiteral("/reports/sample")}}})}};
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
