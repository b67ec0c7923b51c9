#include "testkit/demo/demo_results.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"

namespace qb::test {

namespace {

QByteArray printPage(const QString& title, const QString& body) {
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family:sans-serif;margin:40px\"><h1>%1</h1><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), body.toHtmlEscaped())
        .toUtf8();
}

} // namespace

std::unique_ptr<DemoResults> installDemoResults(FakeService& service, FakeExamServer& examServer,
                                                FakeTeacherRoutes& teacher, FakeTeacherRoutes& examTeacher) {
    const QString site = service.baseUrl().toString(QUrl::StripTrailingSlash);
    const QString uuid = DemoResults::testUuid();
    const QString slipsPath = QStringLiteral("/demo/slips/") + uuid;
    const QString paperPath = QStringLiteral("/demo/paper/") + uuid;
    const QByteArray slips = printPage(QStringLiteral("Result slips: SS2 Chemistry week 4 test"),
                                       QStringLiteral("One slip per student, ready to print."));
    const QByteArray paper = printPage(QStringLiteral("SS2 Chemistry week 4 test"),
                                       QStringLiteral("The paper as the students saw it, ready to print."));
    service.routeSite("GET", slipsPath, [slips](const FakeService::Request&) {
        return FakeService::Reply::raw(slips).withHeader("Content-Type", "text/html; charset=utf-8");
    });
    service.routeSite("GET", paperPath, [paper](const FakeService::Request&) {
        return FakeService::Reply::raw(paper).withHeader("Content-Type", "text/html; charset=utf-8");
    });

    auto results = std::make_unique<DemoResults>();
    results->service = std::make_unique<FakeResultRoutes>(service);
    results->examServer = std::make_unique<FakeResultRoutes>(examServer);
    const Json smsRows = Json::array(
        {Json::array({"Phone", "Student", "Message"}),
         Json::array({"08031234501", "Tolu Adeyemi", "Tolu scored 67% in SS2 Chemistry week 4 test."}),
         Json::array({"08031234502", "Chidi Okafor", "Chidi scored 33% in SS2 Chemistry week 4 test."})});
    for (FakeResultRoutes* routes : {results->service.get(), results->examServer.get()}) {
        routes->serve(uuid);
        routes->remarkReply = FakeResultRoutes::Reply::json(Json{{"sittings", 3}, {"answers", 1}});
        routes->regradeReply = FakeResultRoutes::Reply::json(Json{{"changed", 1}, {"score", 0.7}});
        routes->smsReply = FakeResultRoutes::Reply::json(Json{{"rows", smsRows}});
        routes->slipsReply = FakeResultRoutes::Reply::json(Json{{"url", site + slipsPath}});
    }
    for (FakeTeacherRoutes* routes : {&teacher, &examTeacher})
        routes->answerPrint(uuid, FakeTeacherRoutes::Reply::json(Json{{"url", site + paperPath}}));
    return results;
}

} // namespace qb::test
