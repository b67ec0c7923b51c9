#include "api_test_support.h"

#include "quillbrook/core/api/api_client.h"
#include "testkit/async.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::drop;
using test::failureAs;
using test::failureOf;
using test::FakeHttpServer;
using test::FakeService;
using test::runTask;
using Reply = FakeHttpServer::Reply;

class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        ApiClient::setAppTag(QStringLiteral("windows 0.9.43"));
        client = makeClient(service.baseUrl().toString());
    }

    void TearDown() override {
        ApiClient::setAppTag(std::nullopt);
        ApiClient::setSealedChannel(nullptr);
    }

    std::unique_ptr<ApiClient> makeClient(const QString& base) {
        auto made = std::make_unique<ApiClient>(base);
        made->setToken(service.token());
        made->setTimeouts(test::shortTimeouts());
        return made;
    }

    static void expectTagAndToken(const FakeHttpServer::Request& request, const QString& token) {
        EXPECT_EQ(request.header("X-Quillbrook-App"), "windows 0.9.43") << request.path.toStdString();
        EXPECT_EQ(request.header("Authorization"), "Bearer " + token.toUtf8()) << request.path.toStdString();
    }

    FakeService service;
    std::unique_ptr<ApiClient> client;
};

// ---- Replies and failures -----------------------------------------------------

struct ReplyCase {
    const char* name;
    Reply reply;
    enum { Object, SignedOut, Refused } outcome;
    Json object = nullptr;
    int status = 0;
    QString message = {};
    std::optional<QString> key = {};
};

TEST_F(ApiClientTest, RepliesMapToResultsAndFailures) {
    const QString teapot = QStringLiteral("Something went wrong (418).");
    const QString serverProblem = QStringLiteral("The server had a problem. Try again in a few minutes.");
    const QString unreadable = QStringLiteral("The server's answer could not be read. Try again in a few minutes.");
    const std::vector<ReplyCase> cases = {
        {"200 object", Reply::json({{"a", 1}}), ReplyCase::Object, Json{{"a", 1}}},
        {"200 empty list", Reply::raw("[]"), ReplyCase::Object, Json::object()},
        {"200 text", Reply::raw("hello"), ReplyCase::Refused, nullptr, 200, unreadable, "bad_answer"},
        {"200 list", Reply::raw("[1]"), ReplyCase::Refused, nullptr, 200, unreadable, "bad_answer"},
        {"201 empty", Reply::raw("", 201), ReplyCase::Refused, nullptr, 201, unreadable, "bad_answer"},
        {"401", Reply::json({{"error", "session_ended"}, {"message", "Sign in again."}}, 401), ReplyCase::SignedOut,
         nullptr, 401, "Sign in again.", "session_ended"},
        {"404 message", Reply::json({{"message", "That sitting is not known."}}, 404), ReplyCase::Refused, nullptr, 404,
         "That sitting is not known."},
        {"422 errors", Reply::json({{"error", "invalid"}, {"errors", {{"name", {7, "Name the file."}}, {"size", "Too big."}}}}, 422),
         ReplyCase::Refused, nullptr, 422, "Name the file.", "invalid"},
        {"422 errors text first", Reply::json({{"errors", {{"size", "Too big."}, {"name", {"Name it."}}}}}, 422),
         ReplyCase::Refused, nullptr, 422, "Too big."},
        {"422 blank message", Reply::json({{"message", "  "}, {"errors", {{"x", {"Pick one."}}}}}, 422),
         ReplyCase::Refused, nullptr, 422, "Pick one."},
        {"418 no body", Reply::raw("", 418), ReplyCase::Refused, nullptr, 418, teapot},
        {"503 no body", Reply::raw("", 503), ReplyCase::Refused, nullptr, 503, serverProblem},
        {"502 HTML", Reply::raw("<html>Bad gateway</html>", 502), ReplyCase::Refused, nullptr, 502, serverProblem},
        // Copying or writing such a value would overflow the stack.
        {"200 nested a million deep", Reply::raw(QByteArray(1'000'000, '[') + QByteArray(1'000'000, ']')),
         ReplyCase::Refused, nullptr, 200, unreadable, "bad_answer"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        service.routeOnce("GET", "/probe", c.reply);
        if (c.outcome == ReplyCase::Object) {
            EXPECT_EQ(runTask(client->json("GET", "/probe")), c.object);
            continue;
        }
        auto failure = failureOf(client->json("GET", "/probe"));
        switch (c.outcome) {
        case ReplyCase::Object: break;
        case ReplyCase::SignedOut: {
            auto e = failureAs<SignedOutException>(failure);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->message(), c.message);
            EXPECT_EQ(e->errorKey(), c.key);
            break;
        }
        case ReplyCase::Refused: {
            auto e = failureAs<ApiException>(failure);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->status(), c.status);
            EXPECT_EQ(e->message(), c.message);
            EXPECT_EQ(e->errorKey(), c.key);
            break;
        }
        }
    }
}

TEST_F(ApiClientTest, UnreachableServersAreOffline) {
    // Nothing listening.
    auto closed = makeClient(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
    auto e = failureAs<OfflineException>(failureOf(closed->json("GET", "/probe")));
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->what(), "No connection.");

    // A reply that stalls past the time-out, and a connection closed without
    // an answer.
    Reply stalled = Reply::json({{"late", true}});
    stalled.delayMs = 8000;
    service.route("GET", "/stalled", stalled);
    ApiTimeouts quick = test::shortTimeouts();
    quick.jsonMs = 150;
    client->setTimeouts(quick);
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->json("GET", "/stalled"))));
    // The same limit is passed through explicitly, too.
    client->setTimeouts(test::shortTimeouts());
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->json("GET", "/stalled", std::nullopt, 150))));

    Reply dropped;
    dropped.dropConnection = true;
    service.route("GET", "/dropped", dropped);
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->json("GET", "/dropped"))));
}

// Calls running side by side each keep their own time-out: a short one
// started after a long one ends at its time, the long one is not cut with
// it, and a call that ended leaves nothing that could cut a later one.
TEST_F(ApiClientTest, EachCallKeepsItsOwnTimeOut) {
    Reply slow = Reply::json({{"slow", true}});
    slow.delayMs = 400;
    service.route("GET", "/slow", slow);
    Reply stalled = Reply::json({{"late", true}});
    stalled.delayMs = 8000;
    service.route("GET", "/stalled", stalled);

    auto patient = client->json("GET", "/slow", std::nullopt, 30'000);
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->json("GET", "/stalled", std::nullopt, 150))));
    EXPECT_EQ(runTask(std::move(patient))["slow"], true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(runTask(client->json("GET", "/slow", std::nullopt, 30'000))["slow"], true);
}

TEST_F(ApiClientTest, JsonTimeOutGrowsWithLargeBodies) {
    EXPECT_EQ(jsonTimeoutMs(0), 30000);
    EXPECT_EQ(jsonTimeoutMs(262143), 30000);
    EXPECT_EQ(jsonTimeoutMs(262144), 30000);
    EXPECT_EQ(jsonTimeoutMs(262145), 31000);
    EXPECT_EQ(jsonTimeoutMs(262144 + 10240), 31000);
    EXPECT_EQ(jsonTimeoutMs(262144 + 10241), 32000);
    EXPECT_EQ(jsonTimeoutMs(262144 + 10240 * 100, 500), 100500);
}

TEST_F(ApiClientTest, RedirectsAwayFromTheServiceAreNotFollowed) {
    FakeHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.route("GET", "/steal", Reply::json({{"stolen", true}}));
    service.route("GET", "/moved",
                  Reply::raw("", 302).withHeader("Location", elsewhere.baseUrl().toString().toUtf8() + "/steal"));

    auto e = failureAs<ApiException>(failureOf(client->json("GET", "/moved")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status(), 302);
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the bearer token went to another host";
}

TEST_F(ApiClientTest, CallsWithoutATokenStayOnTheirOriginToo) {
    // The password is in the body: a 307 or 308 would send it on as it is.
    FakeHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.route("POST", "/login", Reply::json({{"token", "stolen"}}));
    const QByteArray target = elsewhere.baseUrl().toString().toUtf8() + "/login";
    client->setToken(std::nullopt);
    service.setRequireToken(false);
    for (int status : {307, 308}) {
        SCOPED_TRACE(status);
        service.routeOnce("POST", "/login", Reply::raw("", status).withHeader("Location", target));
        auto e = failureAs<ApiException>(failureOf(client->login("fp", "ada", "secret", "key")));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->status(), status);
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the password went to another origin";

    // A redirect on the service's own origin is still followed.
    service.routeOnce("POST", "/login",
                      Reply::raw("", 307).withHeader("Location", service.baseUrl().toString().toUtf8() + "/api/app/v1/login2"));
    service.route("POST", "/login2", Reply::json({{"token", "t"}}));
    EXPECT_EQ(runTask(client->login("fp", "ada", "secret", "key"))["token"], "t");

    // A file without a token may come from elsewhere.
    elsewhere.route("GET", "/file", Reply::raw("bytes"));
    service.routeOnce("GET", "/file", Reply::raw("", 302).withHeader("Location", elsewhere.baseUrl().toString().toUtf8() + "/file"));
    EXPECT_EQ(runTask(client->getBytes(service.baseUrl().toString() + "/api/app/v1/file")).body, "bytes");
}

// ---- Headers ---------------------------------------------------------------

TEST_F(ApiClientTest, EveryRequestCarriesTheClientTagAndTheToken) {
    service.route("GET", "/bytes", Reply::raw("\x01\x02"));
    service.route("POST", "/tessel/prefs", Reply::raw("", 204));

    runTask(client->knowledgeBooks(QString()));
    runTask(client->sync(Json{{"sittings", Json::array()}}));
    runTask(client->tesselPrefs(Json{{"voice", false}}));
    runTask(client->getBytes(QStringLiteral("/bytes")));
    service.route("POST", "/tessel/transcribe", Reply::json({{"text", "hi"}}));
    runTask(client->tesselTranscribe("RIFF"));

    ASSERT_EQ(service.requests().size(), 5);
    for (const auto& request : service.requests()) expectTagAndToken(request, service.token());

    EXPECT_EQ(client->authHeaders().value("Authorization"), "Bearer " + service.token().toUtf8());
    client->setToken(std::nullopt);
    EXPECT_TRUE(client->authHeaders().isEmpty());
}

// The request and the joined headers of a call are kept for the next call
// that has the same: each call must still go out with its own.
TEST_F(ApiClientTest, RepeatedCallsEachCarryTheirOwnHeaders) {
    service.route("GET", "/bytes", Reply::raw("\x01\x02"));
    const auto books = [&] { runTask(client->knowledgeBooks(QString())); };
    books();
    books();
    client->setToken(QStringLiteral("second-token"));
    service.setRequireToken(false);
    books();
    runTask(client->getBytes(QStringLiteral("/bytes"), {{"Range", "bytes=1-"}}));
    runTask(client->getBytes(QStringLiteral("/bytes"), {{"Range", "bytes=0-"}}));
    ApiClient::setAppTag(QStringLiteral("windows 0.9.44"));
    runTask(client->getBytes(QStringLiteral("/bytes"), {{"Range", "bytes=0-"}}));
    client->setToken(std::nullopt);
    books();

    const QList<FakeService::Logged> sent = service.requests();
    ASSERT_EQ(sent.size(), 7);
    const QByteArray first = "Bearer " + service.token().toUtf8();
    const QList<std::tuple<QString, QByteArray, QByteArray, QByteArray>> expected = {
        {"/knowledge/books", first, "", "windows 0.9.43"},
        {"/knowledge/books", first, "", "windows 0.9.43"},
        {"/knowledge/books", "Bearer second-token", "", "windows 0.9.43"},
        {"/bytes", "Bearer second-token", "bytes=1-", "windows 0.9.43"},
        {"/bytes", "Bearer second-token", "bytes=0-", "windows 0.9.43"},
        {"/bytes", "Bearer second-token", "bytes=0-", "windows 0.9.44"},
        {"/knowledge/books", "", "", "windows 0.9.44"},
    };
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const auto& [path, token, range, tag] = expected[i];
        EXPECT_TRUE(sent[i].path.endsWith(path)) << i << " " << sent[i].path.toStdString();
        EXPECT_EQ(sent[i].header("Authorization"), token) << i;
        EXPECT_EQ(sent[i].header("Range"), range) << i;
        EXPECT_EQ(sent[i].header("X-Quillbrook-App"), tag) << i;
    }
}

TEST_F(ApiClientTest, WithoutTagOrTokenNeitherHeaderIsSent) {
    ApiClient::setAppTag(std::nullopt);
    client->setToken(std::nullopt);
    service.setRequireToken(false);
    runTask(client->knowledgeBooks(QString()));
    const auto request = service.lastRequest("GET", "/knowledge/books");
    EXPECT_TRUE(request.header("X-Quillbrook-App").isEmpty());
    EXPECT_TRUE(request.header("Authorization").isEmpty());
}

TEST_F(ApiClientTest, AbsoluteAddressesGetTheTokenOnlyOnTheServicesOrigin) {
    FakeHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.route("GET", "/pack.bin", Reply::raw("PACK"));
    service.route("GET", "/file", Reply::raw("FILE"));

    const RawReply foreign = runTask(client->getBytes(elsewhere.baseUrl().toString() + "/pack.bin"));
    EXPECT_EQ(foreign.body, "PACK");
    ASSERT_EQ(elsewhere.requests().size(), 1);
    EXPECT_TRUE(elsewhere.requests()[0].header("Authorization").isEmpty());

    const RawReply own = runTask(client->getBytes(service.baseUrl().toString() + "/api/app/v1/file"));
    EXPECT_EQ(own.body, "FILE");
    expectTagAndToken(service.lastRequest("GET", "/file"), service.token());
}

// ---- Request shapes ---------------------------------------------------------------

struct Shape {
    const char* name;
    std::function<QCoro::Task<void>(ApiClient&)> call;
    QByteArray method;
    QString path; // as the server decodes it, under the API root
    std::optional<Json> body;
    QList<std::pair<QString, QString>> query = {};
};

TEST_F(ApiClientTest, EndpointsSendTheirRequestShapes) {
    const Json some = {{"k", "v"}};
    const std::vector<Shape> shapes = {
        {"sync", [&](ApiClient& c) { return drop(c.sync(some)); }, "POST", "/sync", some},
        // An id is one path segment, whatever it holds.
        {"sitting", [](ApiClient& c) { return drop(c.sitting("a?b#c/d")); }, "GET", "/sittings/a?b#c/d", std::nullopt},
        {"hidden", [](ApiClient& c) { return drop(c.setHiddenSubjects({9, 2, 5})); }, "POST", "/subjects/hidden",
         Json{{"hidden", {2, 5, 9}}}},
        {"exam target", [](ApiClient& c) { return drop(c.setExamTarget("waec", "2026-05-04")); }, "POST",
         "/exam-target", Json{{"exam_body", "waec"}, {"exam_date", "2026-05-04"}}},
        {"books", [](ApiClient& c) { return drop(c.knowledgeBooks("  a+b & c=d  ")); }, "GET", "/knowledge/books",
         std::nullopt, {{"q", "a+b & c=d"}}},
        {"books blank", [](ApiClient& c) { return drop(c.knowledgeBooks("   ")); }, "GET", "/knowledge/books",
         std::nullopt},
        {"videos", [](ApiClient& c) { return drop(c.knowledgeVideos(" cells ", true, 12)); }, "GET",
         "/knowledge/videos", std::nullopt, {{"q", "cells"}, {"topic_id", "12"}, {"saved", "1"}}},
        {"videos plain", [](ApiClient& c) { return drop(c.knowledgeVideos("", false, std::nullopt)); }, "GET",
         "/knowledge/videos", std::nullopt},
        {"rate", [](ApiClient& c) { return drop(c.rateVideo("v7", std::nullopt)); }, "POST", "/knowledge/videos/v7/rate",
         Json{{"helpful", nullptr}}},
        {"rate up", [](ApiClient& c) { return drop(c.rateVideo("v7", true)); }, "POST", "/knowledge/videos/v7/rate",
         Json{{"helpful", true}}},
        {"save", [](ApiClient& c) { return drop(c.saveVideo("v7", false)); }, "POST", "/knowledge/videos/v7/save",
         Json{{"saved", false}}},
        {"packs", [](ApiClient& c) { return drop(c.packs()); }, "GET", "/packs", std::nullopt},
        {"release", [](ApiClient& c) { return drop(c.release()); }, "GET", "/release", std::nullopt},
        {"school sync", [&](ApiClient& c) { return drop(c.schoolSync(some)); }, "POST", "/school/sync", some},
        {"open test", [](ApiClient& c) { return drop(c.openSchoolTest("u-1", 3)); }, "POST", "/school/tests/u-1/open",
         Json{{"version", 3}}},
        {"check-in", [&](ApiClient& c) { return drop(c.schoolCheckIn("u-1", some)); }, "POST",
         "/school/tests/u-1/checkin", some},
        {"material link", [](ApiClient& c) { return drop(c.materialLink("m-1")); }, "GET", "/school/materials/m-1/link",
         std::nullopt},
        {"material file", [](ApiClient& c) { return drop(c.materialFile("m-1")); }, "GET", "/school/materials/m-1/file",
         std::nullopt},
        {"tessel state", [](ApiClient& c) { return drop(c.tesselState()); }, "GET", "/tessel/state", std::nullopt},
        {"tessel ask", [&](ApiClient& c) { return drop(c.tesselAsk(some)); }, "POST", "/tessel/ask", some},
        {"voice", [](ApiClient& c) { return drop(c.tesselVoice(12)); }, "POST", "/tessel/messages/12/voice",
         Json::object()},
        {"step voice", [](ApiClient& c) { return drop(c.tesselStepVoice(12, 3)); }, "POST",
         "/tessel/messages/12/steps/3/voice", Json::object()},
        {"tour voice", [](ApiClient& c) { return drop(c.tesselTourVoice("student", 2)); }, "POST",
         "/tessel/tour/student/2/voice", Json::object()},
        {"moment", [](ApiClient& c) { return drop(c.tesselMoment()); }, "GET", "/tessel/moment", std::nullopt},
        {"moment voice", [](ApiClient& c) { return drop(c.tesselMomentVoice(4)); }, "POST", "/tessel/moments/4/voice",
         Json::object()},
        {"moment seen", [](ApiClient& c) { return drop(c.tesselMomentSeen(4, "dismissed")); }, "POST",
         "/tessel/moments/4/dismissed", Json::object()},
        {"prefs", [&](ApiClient& c) { return drop(c.tesselPrefs(some)); }, "POST", "/tessel/prefs", some},
        {"carry", [&](ApiClient& c) { return drop(c.schoolCarry(some)); }, "POST", "/school/carry", some},
        {"carry give", [&](ApiClient& c) { return drop(c.carryGive(some)); }, "POST", "/school/carry/give", some},
        {"carry status", [](ApiClient& c) { return drop(c.carryStatus()); }, "GET", "/school/carry", std::nullopt},
        {"score book", [](ApiClient& c) { return drop(c.scoreBook()); }, "GET", "/school/scores", std::nullopt},
        {"scores", [&](ApiClient& c) { return drop(c.json("POST", "/school/scores", some)); }, "POST", "/school/scores",
         some},
        {"uploaded", [](ApiClient& c) { return drop(c.materialUploaded("m/1", "k", "a.pdf", true, "own", "ab")); },
         "POST", "/school/materials/m/1/uploaded",
         Json{{"key", "k"}, {"name", "a.pdf"}, {"sha256", "ab"}, {"rights", "own"}, {"publish", true}}},
        {"import accept", [](ApiClient& c) { return drop(c.questionImportAccept("i-1", {1, 3}, {{3, "B"}})); }, "POST",
         "/school/question-imports/i-1/accept", Json{{"rows", {1, 3}}, {"answers", {{"3", "B"}}}}},
        {"import discard", [](ApiClient& c) { return drop(c.questionImportDiscard("i-1")); }, "DELETE",
         "/school/question-imports/i-1", std::nullopt},
        {"import join", [](ApiClient& c) { return drop(c.questionImportJoin("i-1", 4)); }, "POST",
         "/school/question-imports/i-1/questions/4/join", std::nullopt},
        {"import edit", [&](ApiClient& c) { return drop(c.questionImportEdit("i-1", 4, some)); }, "PUT",
         "/school/question-imports/i-1/questions/4", some},
        {"reminders", [](ApiClient& c) { return drop(c.teacherReminders()); }, "GET", "/school/reminders", std::nullopt},
        {"set reminder", [&](ApiClient& c) { return drop(c.setTeacherReminder(some)); }, "POST", "/school/reminders",
         some},
        {"stop reminder", [](ApiClient& c) { return drop(c.stopTeacherReminder("r 1")); }, "DELETE",
         "/school/reminders/r 1", std::nullopt},
        {"live", [](ApiClient& c) { return drop(c.liveExams()); }, "GET", "/school/live", std::nullopt},
        {"live rows", [](ApiClient& c) { return drop(c.liveRows("e-1")); }, "GET", "/school/live/e-1", std::nullopt},
        {"live act", [&](ApiClient& c) { return drop(c.liveAct("e-1", some)); }, "POST", "/school/live/e-1", some},
        {"live watch", [&](ApiClient& c) { return drop(c.liveWatch("e-1", some)); }, "POST", "/school/live/e-1/watch",
         some},
        {"live keep", [&](ApiClient& c) { return drop(c.liveKeep("e-1", some)); }, "POST", "/school/live/e-1/keep",
         some},
        {"live notice", [](ApiClient& c) { return drop(c.liveNotice("e-1", "Ten minutes left.")); }, "POST",
         "/school/live/e-1/notice", Json{{"text", "Ten minutes left."}}},
        {"print", [](ApiClient& c) { return drop(c.printPaperLink("a-1")); }, "GET", "/school/assessments/a-1/print",
         std::nullopt},
        {"slips", [](ApiClient& c) { return drop(c.resultSlipsLink("a-1")); }, "GET", "/school/assessments/a-1/slips",
         std::nullopt},
        {"sms", [](ApiClient& c) { return drop(c.parentsSmsRows("a-1")); }, "GET", "/school/assessments/a-1/sms",
         std::nullopt},
        {"remark", [](ApiClient& c) { return drop(c.remarkAssessment("a-1")); }, "POST",
         "/school/assessments/a-1/remark", Json::object()},
        {"regrade", [&](ApiClient& c) { return drop(c.regradeAnswers("a-1", some)); }, "POST",
         "/school/assessments/a-1/regrade", some},
        {"reports", [](ApiClient& c) { return drop(c.teacherReports()); }, "GET", "/school/reports", std::nullopt},
        {"make report", [&](ApiClient& c) { return drop(c.makeTeacherReport(some)); }, "POST", "/school/reports", some},
        {"teaching", [](ApiClient& c) { return drop(c.teaching()); }, "GET", "/school/teaching", std::nullopt},
        {"revision", [](ApiClient& c) { return drop(c.revisionTest(7, 31)); }, "POST", "/school/classes/7/revision",
         Json{{"subject_id", 31}}},
    };

    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        service.route(shape.method, shape.path, Reply::json({{"ok", true}}));
        service.clearRequests();
        runTask(shape.call(*client));

        ASSERT_EQ(service.requests().size(), 1);
        const auto request = service.requests()[0];
        EXPECT_EQ(request.method, shape.method);
        EXPECT_EQ(request.path, FakeService::apiPath(shape.path));
        EXPECT_EQ(request.query.queryItems(QUrl::FullyDecoded), shape.query);
        expectTagAndToken(request, service.token());
        if (shape.body) {
            EXPECT_EQ(parseJson(request.body), *shape.body);
            EXPECT_TRUE(request.header("Content-Type").startsWith("application/json"));
        } else {
            EXPECT_TRUE(request.body.isEmpty());
        }
    }
}

TEST_F(ApiClientTest, LoginSendsTheDeviceAndReturnsTheReply) {
    service.addAccount("ada", "pa55 word", service.studentLoginReply());
    const Json reply = runTask(client->login("windows-0a1b", "ada", "pa55 word", "UFVCS0VZ"));
    EXPECT_EQ(reply["token"], service.token().toStdString());
    EXPECT_EQ(reply["student"]["name"], "Ada Obi");
    EXPECT_EQ(parseJson(service.lastRequest("POST", "/login").body),
              (Json{{"login", "ada"},
                    {"password", "pa55 word"},
                    {"device", {{"fingerprint", "windows-0a1b"}, {"platform", "windows"}, {"public_key", "UFVCS0VZ"}}}}));

    auto e = failureAs<SignedOutException>(failureOf(client->login("windows-0a1b", "ada", "wrong", "UFVCS0VZ")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->errorKey(), QStringLiteral("bad_login"));
}

TEST_F(ApiClientTest, ASignInWhoseConnectionDroppedIsNotSentAgain) {
    // Qt would send it again on a new connection, password and all; the
    // caller decides whether to try again.
    service.addAccount("ada", "pa55 word", service.studentLoginReply());
    Reply dropped;
    dropped.dropConnection = true;
    service.routeOnce("POST", "/login", dropped);
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->login("windows-0a1b", "ada", "pa55 word", "UFVCS0VZ"))));
    const auto logins = [&] {
        int n = 0;
        for (const auto& request : service.requests()) n += request.path.endsWith(QStringLiteral("/login")) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(logins(), 1);
    // The next one goes through as usual.
    EXPECT_EQ(runTask(client->login("windows-0a1b", "ada", "pa55 word", "UFVCS0VZ"))["token"], service.token().toStdString());
    EXPECT_EQ(logins(), 2);
}

TEST_F(ApiClientTest, CallsWhoseReplyIsNotReadAcceptAnEmptyAnswer) {
    service.route("POST", "/tessel/moments/4/opened", Reply::raw("", 204));
    service.route("DELETE", "/school/reminders/r-1", Reply::raw("", 200));
    runTask(client->tesselMomentSeen(4, "opened"));
    runTask(client->stopTeacherReminder("r-1"));
    // They still fail like every call.
    service.route("POST", "/tessel/prefs", Reply::json({{"message", "Not now."}}, 409));
    auto e = failureAs<ApiException>(failureOf(client->tesselPrefs(Json::object())));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message(), QStringLiteral("Not now."));
}

// ---- Multipart ------------------------------------------------------------------

TEST_F(ApiClientTest, AssistantUploadsAreMultipart) {
    service.route("POST", "/tessel/ask", Reply::json({{"id", 1}}));
    service.route("POST", "/tessel/transcribe", Reply::json({{"text", "two"}}));

    const Json fields = {{"question", "Why?"}, {"subject_id", 4}, {"topic", nullptr}, {"aloud", true}};
    runTask(client->tesselAskPhoto(fields, QByteArray("\xff\xd8jpeg", 6)));
    auto parts = test::parseMultipart(service.lastRequest("POST", "/tessel/ask"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 4); // the null "topic" is left out
    EXPECT_EQ((*parts)[0].name, "question");
    EXPECT_EQ((*parts)[0].body, "Why?");
    EXPECT_FALSE((*parts)[0].fileName);
    EXPECT_EQ((*parts)[1].body, "4");
    EXPECT_EQ((*parts)[2].name, "aloud");
    EXPECT_EQ((*parts)[2].body, "true");
    EXPECT_EQ((*parts)[3].name, "image");
    EXPECT_EQ((*parts)[3].fileName, QStringLiteral("photo.jpg"));
    EXPECT_EQ((*parts)[3].body, QByteArray("\xff\xd8jpeg", 6));

    runTask(client->tesselTranscribe("RIFF....WAVE"));
    parts = test::parseMultipart(service.lastRequest("POST", "/tessel/transcribe"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 1);
    EXPECT_EQ((*parts)[0].name, "audio");
    EXPECT_EQ((*parts)[0].fileName, QStringLiteral("speech.wav"));
    EXPECT_EQ((*parts)[0].body, "RIFF....WAVE");
}

TEST_F(ApiClientTest, SchoolFrameIsMultipart) {
    service.route("POST", "/school/tests/u-1/frame", Reply::json({{"ok", true}}));
    runTask(client->schoolFrame("u-1", "s-9", "camera", "JPEG"));
    const auto parts = test::parseMultipart(service.lastRequest("POST", "/school/tests/u-1/frame"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3);
    EXPECT_EQ((*parts)[0].name, "sitting_id");
    EXPECT_EQ((*parts)[0].body, "s-9");
    EXPECT_EQ((*parts)[1].body, "camera");
    EXPECT_EQ((*parts)[2].name, "image");
    EXPECT_EQ((*parts)[2].fileName, QStringLiteral("frame.jpg"));
    EXPECT_EQ((*parts)[2].contentType, "image/jpeg");
}

TEST_F(ApiClientTest, QuestionImportReadSendsOnlyWhatIsGiven) {
    service.route("POST", "/school/question-imports", Reply::json({{"uuid", "i-1"}}));

    QuestionImportInput full;
    full.bytes = QByteArray("PK\x03\x04", 4);
    full.html = "<p>1. Two</p>";
    full.rtf = QStringLiteral("{\\rtf1 Ọ}");
    full.subjectId = 31;
    full.text = "";
    EXPECT_EQ(runTask(client->questionImportRead(full))["uuid"], "i-1");
    auto parts = test::parseMultipart(service.lastRequest("POST", "/school/question-imports"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 4); // the empty text is left out
    EXPECT_EQ((*parts)[0].name, "html");
    EXPECT_EQ((*parts)[1].name, "subject_id");
    EXPECT_EQ((*parts)[1].body, "31");
    EXPECT_EQ((*parts)[2].name, "file");
    EXPECT_EQ((*parts)[2].fileName, QStringLiteral("questions.docx"));
    EXPECT_EQ((*parts)[2].body, QByteArray("PK\x03\x04", 4));
    EXPECT_EQ((*parts)[3].name, "rtf");
    EXPECT_EQ((*parts)[3].fileName, QStringLiteral("paste.rtf"));
    EXPECT_EQ((*parts)[3].body, QStringLiteral("{\\rtf1 Ọ}").toUtf8());

    QuestionImportInput textOnly;
    textOnly.text = "1. What is 2+2?";
    textOnly.bytes = QByteArray();
    textOnly.fileName = "ignored.docx";
    runTask(client->questionImportRead(textOnly));
    parts = test::parseMultipart(service.lastRequest("POST", "/school/question-imports"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 1);
    EXPECT_EQ((*parts)[0].name, "text");
}

TEST_F(ApiClientTest, MaterialFileUploadIsMultipartWithASafeFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes \"week 2\".pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();

    service.route("POST", "/school/materials/m-1/file", Reply::json({{"material", {{"uuid", "m-1"}}}}));
    const Json reply = runTask(client->uploadMaterialFile("m-1", path, true, "own"));
    EXPECT_EQ(reply["material"]["uuid"], "m-1");

    const auto request = service.lastRequest("POST", "/school/materials/m-1/file");
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto parts = test::parseMultipart(request);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3);
    EXPECT_EQ((*parts)[0].name, "rights");
    EXPECT_EQ((*parts)[0].body, "own");
    EXPECT_EQ((*parts)[1].name, "publish");
    EXPECT_EQ((*parts)[1].body, "1");
    EXPECT_EQ((*parts)[2].name, "file");
    // The quotes are escaped, so the name cannot end its header parameter.
    EXPECT_EQ((*parts)[2].fileName, QStringLiteral("notes %22week 2%22.pdf"));
    EXPECT_EQ((*parts)[2].contentType, "application/octet-stream");
    EXPECT_EQ((*parts)[2].body, "%PDF-1.4");

    auto missing = failureAs<ApiException>(failureOf(client->uploadMaterialFile("m-1", dir.filePath("gone.pdf"), false, "own")));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status(), 0);
}

// ---- Storage PUT -------------------------------------------------------------------

TEST_F(ApiClientTest, DirectUploadGoesToStorageWithoutTheToken) {
    const UploadTicket ticket = runTask(client->materialUploadTicket("notes.pdf", 8));
    ASSERT_TRUE(ticket.direct);
    ASSERT_TRUE(ticket.url && ticket.key);
    EXPECT_EQ(ticket.headers.value("Content-Type"), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(parseJson(service.lastRequest("POST", "/school/materials/upload-ticket").body),
              (Json{{"name", "notes.pdf"}, {"size", 8}}));

    runTask(client->putToStorage(QUrl(*ticket.url), ticket.headers, "%PDF-1.4"));
    EXPECT_EQ(service.storedObject(*ticket.key), QByteArray("%PDF-1.4"));

    const auto puts = service.http().requests();
    const auto put = std::find_if(puts.begin(), puts.end(), [](const auto& r) { return r.method == "PUT"; });
    ASSERT_NE(put, puts.end());
    EXPECT_TRUE(put->header("Authorization").isEmpty());
    EXPECT_EQ(put->header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(put->header("X-Quillbrook-App"), "windows 0.9.43");
}

TEST_F(ApiClientTest, StorageRefusalsAndFailures) {
    FakeHttpServer storage;
    ASSERT_TRUE(storage.listen());
    storage.route("PUT", "/bucket/x", Reply::raw("<Error>AccessDenied</Error>", 403));
    auto refused = failureAs<ApiException>(
        failureOf(client->putToStorage(QUrl(storage.baseUrl().toString() + "/bucket/x"), {}, "data")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 403);
    EXPECT_EQ(refused->message(),
              QStringLiteral("The upload did not reach storage (403). It is tried again at the next sync."));

    const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1/bucket/x").arg(test::closedPort()));
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->putToStorage(nowhere, {}, "data"))));
}

// ---- Bytes ---------------------------------------------------------------------------

TEST_F(ApiClientTest, LiveFrameGivesBytesOrNone) {
    service.routeOnce("GET", "/school/live/e-1/frame/17/screen", Reply::raw("JPEGDATA"));
    service.routeOnce("GET", "/school/live/e-1/frame/17/screen", Reply::raw("", 204));
    service.routeOnce("GET", "/school/live/e-1/frame/17/screen",
                      Reply::json({{"message", "That student has left."}}, 404));

    EXPECT_EQ(runTask(client->liveFrame("e-1", 17, "screen")), QByteArray("JPEGDATA"));
    EXPECT_EQ(runTask(client->liveFrame("e-1", 17, "screen")), std::nullopt);
    auto e = failureAs<ApiException>(failureOf(client->liveFrame("e-1", 17, "screen")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status(), 404);
    EXPECT_EQ(e->message(), QStringLiteral("That student has left."));
}

// A sync says once that its body has gone out, however many pieces it went
// in, so the caller can use the wait for the reply.
TEST_F(ApiClientTest, ASyncSaysOnceThatItsBodyHasGoneOut) {
    const QByteArray body = "{\"sittings\":[\"" + QByteArray(1024 * 1024, 'x') + "\"]}";
    qsizetype arrived = 0;
    service.route("POST", "/sync", [&](const FakeService::Request& request) {
        arrived = request.body.size();
        return Reply::json(Json{{"accepted", Json::array()}});
    });
    int said = 0;
    const Json reply = runTask(client->syncText(body, [&] { ++said; }));
    EXPECT_EQ(arrived, body.size());
    EXPECT_EQ(reply["accepted"], Json::array());
    EXPECT_EQ(said, 1);
}

TEST_F(ApiClientTest, ByteDownloadsReportProgressAndKeepRangeAnswers) {
    const QByteArray data(64 * 1024, 'z');
    service.route("GET", "/pack", [&](const FakeService::Request& request) {
        EXPECT_EQ(request.header("Range"), "bytes=1024-");
        return Reply::raw(data.mid(1024), 206).withHeader("Content-Range", "bytes 1024-65535/65536");
    });
    qint64 lastReceived = -1;
    const RawReply reply = runTask(client->getBytes(QStringLiteral("/pack"), {{"Range", "bytes=1024-"}}, std::nullopt,
                                                    [&](qint64 received, qint64) { lastReceived = received; }));
    EXPECT_EQ(reply.status, 206);
    EXPECT_EQ(reply.body.size(), data.size() - 1024);
    EXPECT_EQ(reply.header("content-range"), "bytes 1024-65535/65536");
    EXPECT_EQ(lastReceived, data.size() - 1024);
}

} // namespace
} // namespace qb
