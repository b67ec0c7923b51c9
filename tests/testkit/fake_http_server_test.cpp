#include "testkit/async.h"
#include "testkit/fake_http_server.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb::test {
namespace {

using Reply = FakeHttpServer::Reply;

struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QNetworkReply* reply = nullptr; // kept for header checks; owned by the test's manager
};

QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& method, const QUrl& url,
                     const QByteArray& body = {}, const FakeHttpServer::Headers& headers = {},
                     const QSslConfiguration* ssl = nullptr) {
    QNetworkRequest request(url);
    for (const auto& [key, value] : headers) request.setRawHeader(key, value);
    if (ssl) request.setSslConfiguration(*ssl);
    return nam.sendCustomRequest(request, method, body);
}

Fetched finish(QNetworkReply* reply) {
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }, 10000));
    Fetched fetched;
    fetched.error = reply->error();
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.body = reply->readAll();
    fetched.reply = reply;
    return fetched;
}

Fetched fetch(QNetworkAccessManager& nam, const QByteArray& method, const QUrl& url,
              const QByteArray& body = {}, const FakeHttpServer::Headers& headers = {}) {
    return finish(start(nam, method, url, body, headers));
}

Reply delayed(QByteArray body, int ms) {
    Reply reply = Reply::raw(std::move(body));
    reply.delayMs = ms;
    return reply;
}

QUrl at(const FakeHttpServer& server, const QString& pathAndQuery) {
    return QUrl(server.baseUrl().toString() + pathAndQuery);
}

class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    FakeHttpServer server;
    QNetworkAccessManager nam;
};

TEST_F(FakeHttpServerTest, ListensOnLoopbackWithAFreePort) {
    EXPECT_NE(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    EXPECT_TRUE(server.certificate().isNull());
}

TEST_F(FakeHttpServerTest, ServesTheScriptedStatusBodyAndHeadersAndLogsTheRequests) {
    Reply created = Reply::json({{"id", 7}, {"name", "Ada"}}, 201);
    created.withHeader("X-Trace", "abc");
    server.route("POST", "/api/items", created);
    server.route("GET", "/api/items", Reply::raw("plain text").withHeader("Content-Type", "text/plain"));
    QSignalSpy received(&server, &FakeHttpServer::requestReceived);

    const Fetched posted = fetch(nam, "POST", at(server, "/api/items?kind=a&page=2"), R"({"name":"Ada"})",
                                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer t0k"}});
    EXPECT_EQ(posted.error, QNetworkReply::NoError);
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(posted.body, R"({"id":7,"name":"Ada"})"); // key order kept
    EXPECT_EQ(posted.reply->rawHeader("X-Trace"), "abc");
    EXPECT_EQ(posted.reply->rawHeader("Content-Type"), "application/json");

    const Fetched got = fetch(nam, "GET", at(server, "/api/items"));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "plain text");
    EXPECT_EQ(got.reply->rawHeader("content-type"), "text/plain");

    const QList<FakeHttpServer::Request> log = server.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(received.size(), 2);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, "/api/items");
    EXPECT_EQ(log[0].query.queryItemValue("kind"), "a");
    EXPECT_EQ(log[0].query.queryItemValue("page"), "2");
    EXPECT_EQ(log[0].body, R"({"name":"Ada"})");
    EXPECT_EQ(log[0].header("authorization"), "Bearer t0k");
    EXPECT_EQ(log[0].header("CONTENT-TYPE"), "application/json");
    EXPECT_TRUE(log[0].header("X-Absent").isEmpty());
    EXPECT_EQ(log[1].method, "GET");
    EXPECT_TRUE(log[1].body.isEmpty());
    EXPECT_EQ(received[0][0].value<FakeHttpServer::Request>().path, "/api/items");

    server.clearRequests();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FakeHttpServerTest, OneTimeRepliesComeInOrderBeforeTheStandingOne) {
    server.route("GET", "/sync", Reply::json({{"n", "standing"}}));
    server.routeOnce("GET", "/sync", Reply::json({{"n", "first"}}, 503));
    server.routeOnce("GET", "/sync", Reply::json({{"n", "second"}}));

    QList<QByteArray> bodies;
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        const Fetched f = fetch(nam, "GET", at(server, "/sync"));
        bodies.append(f.body);
        statuses.append(f.status);
    }
    EXPECT_EQ(bodies, (QList<QByteArray>{R"({"n":"first"})", R"({"n":"second"})", R"({"n":"standing"})",
                                         R"({"n":"standing"})"}));
    EXPECT_EQ(statuses, (QList<int>{503, 200, 200, 200}));
}

TEST_F(FakeHttpServerTest, OneTimeRepliesWithoutAStandingOneFallBackTo404) {
    server.routeOnce("GET", "/once", Reply::raw("only once"));
    EXPECT_EQ(fetch(nam, "GET", at(server, "/once")).body, "only once");
    EXPECT_EQ(fetch(nam, "GET", at(server, "/once")).status, 404);
}

TEST_F(FakeHttpServerTest, UnknownRoutesAnswer404AndMatchingIsExactOnMethodAndPath) {
    server.route("GET", "/known", Reply::raw("yes"));
    struct Case {
        const char* method;
        const char* path;
        int status;
    };
    for (const Case c : {Case{"GET", "/known?x=1", 200}, Case{"POST", "/known", 404}, Case{"GET", "/known/", 404},
                         Case{"GET", "/Known", 404}, Case{"GET", "/unknown", 404}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Fetched f = fetch(nam, c.method, at(server, c.path));
        EXPECT_EQ(f.status, c.status);
        if (c.status == 404) {
            EXPECT_EQ(f.body, R"({"error":"not_found"})");
        }
    }
    EXPECT_EQ(server.requests().size(), 5); // unknown routes are logged too
}

TEST_F(FakeHttpServerTest, HandlersComputeRepliesFromTheRequestAndAThrowingOneAnswers500) {
    server.route("POST", "/echo", [](const FakeHttpServer::Request& r) {
        return Reply::json({{"got", r.body.toStdString()}, {"q", r.query.queryItemValue("q").toStdString()}});
    });
    server.route("GET", "/broken", [](const FakeHttpServer::Request&) -> Reply {
        throw std::runtime_error("fixture is incomplete");
    });

    EXPECT_EQ(fetch(nam, "POST", at(server, "/echo?q=z"), "hello").body, R"({"got":"hello","q":"z"})");
    const Fetched broken = fetch(nam, "GET", at(server, "/broken"));
    EXPECT_EQ(broken.status, 500);
    EXPECT_EQ(broken.body, R"({"error":"handler_failed","message":"fixture is incomplete"})");
}

TEST_F(FakeHttpServerTest, ADelayedReplyArrivesAfterAQuickOneSentLater) {
    server.route("GET", "/slow", delayed("slow", 400));
    server.route("GET", "/quick", Reply::raw("quick"));

    QList<QByteArray> order;
    QNetworkReply* slow = start(nam, "GET", at(server, "/slow"));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    QNetworkReply* quick = start(nam, "GET", at(server, "/quick"));
    for (QNetworkReply* r : {slow, quick})
        QObject::connect(r, &QNetworkReply::finished, r, [&order, r] { order.append(r->readAll()); });

    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QList<QByteArray>{"quick", "slow"}));
}

TEST_F(FakeHttpServerTest, AClientThatGivesUpOnADelayedReplyLeavesTheServerServing) {
    server.route("GET", "/stall", delayed("late", 300));
    server.route("GET", "/ok", Reply::raw("ok"));

    QNetworkReply* stalled = start(nam, "GET", at(server, "/stall"));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    stalled->abort();
    EXPECT_EQ(stalled->error(), QNetworkReply::OperationCanceledError);

    // Let the late reply fall due on the closed connection.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(fetch(nam, "GET", at(server, "/ok")).body, "ok");
}

TEST_F(FakeHttpServerTest, ADroppedConnectionGivesTheClientAnError) {
    Reply drop;
    drop.dropConnection = true;
    server.route("GET", "/drop", drop);
    const Fetched f = fetch(nam, "GET", at(server, "/drop"));
    EXPECT_NE(f.error, QNetworkReply::NoError);
    EXPECT_EQ(f.status, 0);
    EXPECT_TRUE(f.body.isEmpty());
    EXPECT_GE(server.requests().size(), 1);
}

TEST(FakeHttpServerTls, ServesHttpsToAClientThatTrustsItsCertificateAndIsRefusedByOneThatDoesNot) {
    FakeHttpServer server;
    ASSERT_TRUE(server.listen(true));
    EXPECT_EQ(server.baseUrl().scheme(), "https");
    server.route("GET", "/hello", Reply::json({{"ok", true}}));

    const QSslCertificate cert = server.certificate();
    ASSERT_FALSE(cert.isNull());
    EXPECT_TRUE(cert.isSelfSigned());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_LT(cert.effectiveDate(), now.addSecs(-23 * 3600));
    EXPECT_GT(cert.expiryDate(), now.addDays(29));
    EXPECT_LT(cert.expiryDate(), now.addDays(31));
    const auto names = cert.subjectAlternativeNames();
    EXPECT_TRUE(names.values(QSsl::IpAddressEntry).contains("127.0.0.1"));
    EXPECT_TRUE(names.values(QSsl::DnsEntry).contains("localhost"));

    QNetworkAccessManager nam;
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates({cert});
    const Fetched ok = finish(start(nam, "GET", at(server, "/hello"), {}, {}, &trusting));
    EXPECT_EQ(ok.error, QNetworkReply::NoError) << ok.reply->errorString().toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"ok":true})");

    QNetworkAccessManager untrusting;
    const Fetched refused = fetch(untrusting, "GET", at(server, "/hello"));
    EXPECT_EQ(refused.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(refused.body.isEmpty());

    // Another server's certificate does not vouch for this one.
    FakeHttpServer other;
    ASSERT_TRUE(other.listen(true));
    EXPECT_NE(other.certificate(), cert);
    QNetworkAccessManager trustsOther;
    QSslConfiguration otherConf = QSslConfiguration::defaultConfiguration();
    otherConf.setCaCertificates({other.certificate()});
    EXPECT_EQ(finish(start(trustsOther, "GET", at(server, "/hello"), {}, {}, &otherConf)).error,
              QNetworkReply::SslHandshakeFailedError);
}

} // namespace
} // namespace qb::test
