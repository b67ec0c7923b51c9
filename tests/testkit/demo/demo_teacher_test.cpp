// The demo service as the teacher's session object meets it: what a teacher
// sends is kept and comes back, on this computer and on her next one.
#include "tests/testkit/demo/demo_computers.h"
#include "testkit/demo/demo_school_records.h"
#include "testkit/demo/demo_service.h"
#include "testkit/demo/demo_templates.h"
#include "testkit/fake_school_routes.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/async.h"
#include "testkit/memory_secrets.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {
namespace {

// One of the demo teacher's computers, signed in and synced once.
struct TeacherComputer : DemoTeacherComputer {
    explicit TeacherComputer(DemoService& demo) : DemoTeacherComputer(demo, Peer::service) {}

    // The answer of the week 4 test's hand-ins with that id.
    std::optional<TAnswer> answer(const QString& answerId) {
        for (const TResult& r : app->results(QStringLiteral("demo-ta-1")))
            for (const TAnswer& a : r.answers)
                if (a.answerId == answerId) return a;
        return std::nullopt;
    }
};

TEST(DemoTeacherTest, APublishedTestAndAMarkStayAndReachTheNextComputer) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    TeacherComputer first(demo);
    TeacherApp& app = *first.app;
    ASSERT_TRUE(app.assessment(QStringLiteral("demo-ta-2")));
    EXPECT_EQ(app.assessment(QStringLiteral("demo-ta-2"))->statusAt(QDateTime::currentDateTimeUtc()), "draft");

    TAssessment practice = *app.assessment(QStringLiteral("demo-ta-2"));
    practice.publish = true;
    app.saveAssessment(practice);
    app.markAnswer(QStringLiteral("demo-h-1-a1"), QStringLiteral("Avogadro's number, well used"), 3.5);
    first.sync();
    first.sync(); // a later sync brings nothing older back

    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(60);
    EXPECT_NE(app.assessment(QStringLiteral("demo-ta-2"))->statusAt(later), "draft");
    EXPECT_TRUE(demo.schoolRecords().assessment(QStringLiteral("demo-ta-2")).value("published_at", Json()).is_string());
    auto marked = first.answer(QStringLiteral("demo-h-1-a1"));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->marks, 3.5);
    EXPECT_EQ(marked->feedback, "Avogadro's number, well used");

    // The demo student's school sync hands out the published test.
    const Json form = demo.schoolRecords().studentForm(QStringLiteral("demo-ta-2"), Json::array());
    EXPECT_EQ(form["questions"].size(), 2u);
    EXPECT_TRUE(demo.schoolRoutes().testMeta(QStringLiteral("demo-ta-2")).contains("title"));
    EXPECT_TRUE(demo.examServerSchoolRoutes().testMeta(QStringLiteral("demo-ta-2")).contains("title"));

    // Her other computer reads the school from the beginning.
    TeacherComputer second(demo);
    EXPECT_NE(second.app->assessment(QStringLiteral("demo-ta-2"))->statusAt(later), "draft");
    marked = second.answer(QStringLiteral("demo-h-1-a1"));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->marks, 3.5);
    EXPECT_EQ(marked->feedback, "Avogadro's number, well used");

    // The paper of the published test prints from the service's site.
    const Json link = runTask(app.api().printPaperLink(QStringLiteral("demo-ta-2")));
    ASSERT_TRUE(link.value("url", Json()).is_string());
    const QByteArray paper = demo.schoolRecords().paper(QStringLiteral("demo-ta-2"));
    EXPECT_TRUE(paper.contains("<h1>SS2 English comprehension</h1>")) << paper.toStdString();
    EXPECT_TRUE(paper.contains("<div class=\"stem\"><p>When does the harmattan blow?</p></div>")) << paper.toStdString();
    // The passage's instruction is printed once, over its first question,
    // with the questions' numbers on this paper.
    EXPECT_EQ(paper.count("Read the passage and answer questions 1\u20132."), 1) << paper.toStdString();
}

// The sample question's picture stays with it when the teacher changes only
// its words, here and on her next computer.
TEST(DemoTeacherTest, AQuestionChangedInWordsKeepsItsPicture) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    TeacherComputer first(demo);
    std::optional<TQuestion> pictured;
    for (const TQuestion& q : first.app->questions())
        if (first.app->imageOf(q.uuid)) pictured = q;
    ASSERT_TRUE(pictured) << "the sample has a question with a picture";
    TQuestion changed = *pictured;
    changed.stem += QStringLiteral(" (in cm)");
    first.app->saveQuestion(changed);
    first.sync();
    first.sync();
    EXPECT_TRUE(first.app->imageOf(pictured->uuid));
    EXPECT_TRUE(demo.schoolRecords().question(pictured->uuid).value("image", Json()).is_object());
    TeacherComputer second(demo);
    EXPECT_TRUE(second.app->imageOf(pictured->uuid));
    EXPECT_TRUE(second.app->question(pictured->uuid)->stem.endsWith(" (in cm)"));
}

// SS2 Gold's second-term Chemistry sheet as the teacher's computer sends it.
Json chemistrySheet(const char* uuid, Json rows) {
    return Json{{"uuid", uuid},
                {"kind", "normal"},
                {"class", "SS2 Gold"},
                {"subject", "Chemistry"},
                {"term", "Second term"},
                {"session", "2025/2026"},
                {"k", {{"class", "ss2g"}, {"subject", "CHM"}, {"term", "t2"}, {"session", "s2526"}}},
                {"which", "all"},
                {"rows", std::move(rows)}};
}

TEST(DemoTeacherTest, SentScoresAreInTheBookFetchedNext) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    TeacherComputer computer(demo);
    ApiClient& api = computer.app->api();
    const Json sheet = chemistrySheet("push-1", Json::array({Json{{"tag", "st-14"}, {"stamp", "sl-st-14-1"}, {"exam", "52"}}}));
    const Json sent = runTask(api.json("POST", QStringLiteral("/school/scores"), Json{{"sheets", Json::array({sheet})}}));
    ASSERT_EQ(sent["pushes"].size(), 1u);
    EXPECT_EQ(sent["pushes"][0]["status"], "sent");
    const std::string stamp = sent["pushes"][0]["result"]["rows"][0]["stamp"].get<std::string>();
    EXPECT_NE(stamp, "sl-st-14-1");

    const Json book = runTask(api.json("GET", QStringLiteral("/school/scores")));
    Json row;
    for (const Json& klass : book["book"]["classes"])
        if (klass["class"]["k"] == "ss2g")
            for (const Json& s : klass["normal"]["sheets"])
                for (const Json& r : s["rows"])
                    if (r["tag"] == "st-14") row = r;
    EXPECT_EQ(row.value("exam", Json()), "52");
    EXPECT_EQ(row.value("stamp", Json()), stamp);
    EXPECT_EQ(row["parts"]["CA1"], Json::array({"15", "12"})); // what was not sent stays
}

// The result slips hold one slip per student with the score and marks, and
// a report made now names its class and date and the results it covers.
TEST(DemoTeacherTest, SlipsAndReportsPrintWhatTheSchoolHolds) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    TeacherComputer computer(demo);
    ApiClient& api = computer.app->api();
    QNetworkAccessManager web;
    const auto pageAt = [&web](const Json& link) {
        QNetworkReply* reply = web.get(QNetworkRequest(QUrl(link.value("url", link.value("link", QString())))));
        waitUntil([&] { return reply->isFinished(); }, 30000);
        reply->deleteLater();
        return QString::fromUtf8(reply->readAll());
    };
    const QString slips = pageAt(runTask(api.resultSlipsLink(QStringLiteral("demo-ta-1"))));
    EXPECT_EQ(slips.count(QStringLiteral("<div class=\"slip\">")), 3) << slips.toStdString();
    for (const char* name : {"Tolu Adeyemi", "Chidi Okafor", "Amina Bello"}) EXPECT_TRUE(slips.contains(QLatin1String(name)));
    EXPECT_TRUE(slips.contains(QStringLiteral("Score 29%"))) << slips.toStdString(); // Tolu: 2 of 7 marks before marking
    EXPECT_TRUE(slips.contains(QStringLiteral("Marks 2 of 7")));

    const Json made = runTask(api.makeTeacherReport(Json{{"about", "class"}, {"class_id", 21}, {"period", "session"}}));
    const QString report = pageAt(made);
    EXPECT_TRUE(report.contains(QStringLiteral("Report on SS2 Gold"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QDateTime::currentDateTimeUtc().toString(QStringLiteral("d MMMM yyyy"))));
    EXPECT_TRUE(report.contains(QStringLiteral("Tolu Adeyemi")));
    EXPECT_FALSE(report.contains(QStringLiteral("Amina Bello"))); // SS2 Blue

    // One student, one hand-in: said in the singular.
    const QString blue = pageAt(runTask(api.makeTeacherReport(
        Json{{"about", "assessment"}, {"assessment", "demo-ta-1"}, {"period", "session"}})));
    const QString one = pageAt(runTask(api.makeTeacherReport(Json{{"about", "class"}, {"class_id", 22}, {"period", "session"}})));
    EXPECT_TRUE(one.contains(QStringLiteral("1 student in the class."))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("1 students"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral(" 1 hand-ins"))) << one.toStdString();
    EXPECT_TRUE(blue.contains(QStringLiteral("over 3 hand-ins."))) << blue.toStdString();
}

// A sheet sent with new maxima comes back laid out as Scoreloft lays it,
// with the scores as sent, and both stay after the demo restarts; every
// template's parts add up to its total.
TEST(DemoTeacherTest, SentScoresComeBackAsSentAfterARestart) {
    QTemporaryDir data;
    DemoOptions options = DemoOptions::onFreePorts();
    options.dataDir = data.path();
    Json sheet = chemistrySheet("push-2", Json::array({Json{{"tag", "st-14"},
                                                            {"stamp", "sl-st-14-1"},
                                                            {"parts", {{"CA1", {"20", "18"}}, {"Clw1", {"7"}}, {"CA2", {"8"}}}},
                                                            {"exam", "52"}}}));
    sheet["setup"] = Json{{"op", "update"}, {"maxima", {{"CA1", {"25", "25"}}}}};
    const auto sheetOf = [](Json book) {
        for (const Json& klass : book["book"]["classes"])
            if (klass["class"]["k"] == "ss2g")
                for (const Json& s : klass["normal"]["sheets"])
                    if (s["subject"]["k"] == "CHM" && s["term"]["k"] == "t2") return s;
        return Json();
    };
    std::string stamp;
    {
        DemoService demo(options);
        demo.start();
        TeacherComputer computer(demo);
        const Json sent = runTask(
            computer.app->api().json("POST", QStringLiteral("/school/scores"), Json{{"sheets", Json::array({sheet})}}));
        stamp = sent["pushes"][0]["result"]["rows"][0]["stamp"].get<std::string>();
        Json kept = sheetOf(runTask(computer.app->api().json("GET", QStringLiteral("/school/scores"))));
        ASSERT_TRUE(kept.is_object());
        ASSERT_TRUE(kept["layout"]["parts"].is_array()) << kept["layout"].dump();
        EXPECT_EQ(kept["layout"]["parts"][0]["maxima"], Json::array({"25", "25"}));
        EXPECT_EQ(kept["layout"]["parts"][1]["maxima"], Json::array({"10"}));
    }
    DemoOptions again = DemoOptions::onFreePorts();
    again.studentPassword = options.studentPassword;
    again.teacherPassword = options.teacherPassword;
    again.dataDir = data.path();
    DemoService demo(again);
    demo.start();
    TeacherComputer computer(demo);
    Json book = runTask(computer.app->api().json("GET", QStringLiteral("/school/scores")));
    Json kept = sheetOf(book);
    ASSERT_TRUE(kept.is_object());
    EXPECT_EQ(kept["layout"]["parts"][0]["maxima"], Json::array({"25", "25"}));
    Json row;
    for (const Json& r : kept["rows"])
        if (r["tag"] == "st-14") row = r;
    EXPECT_EQ(row.value("exam", Json()), "52");
    EXPECT_EQ(row.value("stamp", Json()), stamp);
    EXPECT_EQ(row["parts"]["CA1"], Json::array({"20", "18"}));
    // Its sums worked out from the parts sent: CA1 38/50 of weight 10 and
    // Classwork 7/10 of 10 over the half's 20, Project 8/10 of the other 20.
    EXPECT_EQ(row.value("sum1", Json()), "14.6");
    EXPECT_EQ(row.value("sum2", Json()), "16");
    EXPECT_EQ(row.value("total", Json()), "82.6");

    for (const Json& klass : book["book"]["classes"]) {
        Json t = klass.value("normal", Json::object()).value("template", Json());
        if (!t.is_object()) continue;
        EXPECT_EQ(std::stod(t["sum1"].get<std::string>()) + std::stod(t["sum2"].get<std::string>())
                      + std::stod(t["exam"].get<std::string>()),
                  std::stod(t["total"].get<std::string>()))
            << klass["class"].dump();
    }
}

} // namespace
} // namespace qb::test

namespace qb::test {
namespace {

// The import page's sample files come from the service's site, as Word and
// Excel files (ZIP packages with their parts).
TEST(DemoTeacherTest, TheSampleFilesAreServed) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    QNetworkAccessManager http;
    const std::pair<const char*, const char*> files[] = {
        {"/templates/Quillbrook-Questions-Sample.docx", "word/document.xml"},
        {"/templates/Quillbrook-Questions-Template.xlsx", "xl/worksheets/sheet1.xml"},
    };
    for (const auto& [path, part] : files) {
        QNetworkReply* reply = http.get(QNetworkRequest(QUrl(demo.serviceUrl().toString() + QString::fromLatin1(path))));
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000)) << path;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << path;
        const QByteArray body = reply->readAll();
        EXPECT_TRUE(body.startsWith("PK\x03\x04")) << path;
        EXPECT_TRUE(body.contains("PK\x05\x06")) << path; // the archive's directory
        EXPECT_TRUE(body.contains(part)) << path;
        reply->deleteLater();
    }
    EXPECT_TRUE(sampleQuestionsDocx().contains("Ans: C"));
}

} // namespace
} // namespace qb::test
