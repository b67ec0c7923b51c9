#include "api_test_support.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/http_transport.h"
#include "testkit/async.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"
#include "testkit/lying_http_server.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace qb {
namespace {

using test::failureAs;
using test::failureOf;
using test::FakeHttpServer;
using test::FakeService;
using test::LyingHttpServer;
using test::runTask;

constexpr qint64 MiB = 1024 * 1024;

// The process's peak resident memory so far, in bytes.
qint64 peakRss() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A 200 whose body of `size` bytes goes only as fast as the client takes
// it; the stated Content-Length may differ from what is sent, or be left out.
LyingHttpServer::Script streamed(qint64 size, std::optional<qint64> statedLength) {
    LyingHttpServer::Script script;
    script.bodyBytes = size;
    script.statedLength = statedLength;
    return script;
}

class HttpLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.listen()); }

    FakeService service;
};

TEST_F(HttpLimitsTest, HugeRepliesAreRefusedWithoutHoldingThem) {
    // A 400 MiB body without a stated length, or stating a negative one,
    // which is no length either: read until the limit, then cut.
    ApiClient client(service.baseUrl().toString());
    for (const std::optional<qint64> length : {std::optional<qint64>(), std::optional<qint64>(-1)}) {
        SCOPED_TRACE(length ? "Content-Length: -1" : "no Content-Length");
        LyingHttpServer endless(streamed(400 * MiB, length));
        ASSERT_TRUE(endless.listen());
        const qint64 before = peakRss();
        auto e = failureAs<ApiException>(failureOf(client.getBytes(endless.url("/big"), {}, 120'000)));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->errorKey(), QStringLiteral("too_large"));
        EXPECT_LT(endless.sent(), 100 * MiB) << "the reply was read far past the limit";
        // Holding the body whole would have grown the process by 400 MiB or more.
        EXPECT_LT(peakRss() - before, 160 * MiB);
    }

    // A stated length past the limit is refused before the body is read.
    LyingHttpServer stated(streamed(32 * MiB, 32 * MiB));
    ASSERT_TRUE(stated.listen());
    auto refused = failureAs<ApiException>(failureOf(client.getBytes(stated.url("/big"), {}, 120'000, {}, 1 * MiB)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorKey(), QStringLiteral("too_large"));
}

TEST_F(HttpLimitsTest, JsonAndHelloCallsHaveTheirLimits) {
    // 16 MiB is taken; one byte more is refused.
    const QByteArray limit(ApiClient::kMaxJsonBody, 'a');
    service.routeOnce("GET", "/big", FakeHttpServer::Reply::raw(limit));
    service.routeOnce("GET", "/big", FakeHttpServer::Reply::raw("{\"a\":\"" + limit + "\"}"));
    ApiClient client(service.baseUrl().toString());
    client.setToken(service.token());
    EXPECT_EQ(runTask(client.getBytes("/big")).body.size(), limit.size());
    auto e = failureAs<ApiException>(failureOf(client.json("GET", "/big")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->errorKey(), QStringLiteral("too_large"));

    // The transport's own limit, as the hello uses it.
    FakeHttpServer plain;
    ASSERT_TRUE(plain.listen());
    plain.route("GET", "/hello", FakeHttpServer::Reply::raw(QByteArray(64 * 1024 + 1, 'h')));
    HttpCall call;
    call.method = "GET";
    call.url = QUrl(plain.baseUrl().toString() + "/hello");
    call.maxBodyBytes = 64 * 1024;
    EXPECT_EQ(runTask(performHttp(std::make_shared<QNetworkAccessManager>(), call)).kind,
              HttpOutcome::Kind::TooLarge);

    // A short compressed body that unpacks past the limit is cut off as
    // well: its stated length is the packed one. A body within the limit
    // arrives unpacked.
    const auto deflated = [](const QByteArray& bytes) { return qCompress(bytes, 9).mid(4); }; // zlib's stream
    const QByteArray unpacked(2 * MiB, 'z');
    plain.routeOnce("GET", "/hello", FakeHttpServer::Reply::raw(deflated(unpacked)).withHeader("Content-Encoding", "deflate"));
    plain.routeOnce("GET", "/hello",
                    FakeHttpServer::Reply::raw(deflated(unpacked.left(60 * 1024))).withHeader("Content-Encoding", "deflate"));
    ASSERT_LT(deflated(unpacked).size(), 64 * 1024);
    EXPECT_EQ(runTask(performHttp(std::make_shared<QNetworkAccessManager>(), call)).kind,
              HttpOutcome::Kind::TooLarge);
    const HttpOutcome small = runTask(performHttp(std::make_shared<QNetworkAccessManager>(), call));
    ASSERT_EQ(small.kind, HttpOutcome::Kind::Answered);
    EXPECT_EQ(small.reply.body, unpacked.left(60 * 1024));
}

// Servers that lie about their body's length from the first byte: whatever
// the headers say, the client reads no further than its limit and one read
// chunk, and refuses at the limit, long before the call's deadline.
TEST(HttpIntake, BoundedWhateverTheHeadersSay) {
    constexpr qint64 kReadChunk = 256 * 1024; // what the exchange reads at a time
    const struct {
        const char* name;
        LyingHttpServer::Script script;
    } cases[] = {
        {"Content-Length: 10 over endless chunks", LyingHttpServer::shortLengthEndlessChunks()},
        {"no length and no end", LyingHttpServer::endlessWithoutLength()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A JSON call, with its 16 MiB limit. The deadline is far off: only
        // the limit can end the call with this error.
        LyingHttpServer liar(c.script);
        ASSERT_TRUE(liar.listen());
        ApiClient client(liar.url({}));
        auto e = failureAs<ApiException>(failureOf(client.json("GET", "/ping", std::nullopt, 10'000)));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->errorKey(), QStringLiteral("too_large"));
        EXPECT_LE(liar.sent(), ApiClient::kMaxJsonBody + kReadChunk + LyingHttpServer::kSocketSlack);

        // The transport's own limit, small as the hello's.
        LyingHttpServer small(c.script);
        ASSERT_TRUE(small.listen());
        HttpCall call;
        call.method = "GET";
        call.url = QUrl(small.url("/hello"));
        call.maxBodyBytes = 64 * 1024;
        call.timeoutMs = 10'000;
        EXPECT_EQ(runTask(performHttp(std::make_shared<QNetworkAccessManager>(), call)).kind,
                  HttpOutcome::Kind::TooLarge);
        EXPECT_LE(small.sent(), call.maxBodyBytes + kReadChunk + LyingHttpServer::kSocketSlack);
    }
}

TEST_F(HttpLimitsTest, FileDownloadsStreamToDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("video.part");

    // Larger than any reply held in memory.
    const qint64 size = ApiClient::kMaxJsonBody + 3 * MiB;
    LyingHttpServer server(streamed(size, size));
    ASSERT_TRUE(server.listen());
    ApiClient client(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    const RawReply reply = runTask(client.downloadTo(server.url("/big"), path, 64 * MiB, 120'000));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), size);

    // Past its limit the download fails and leaves no file behind.
    LyingHttpServer longer(streamed(4 * MiB, std::nullopt));
    ASSERT_TRUE(longer.listen());
    auto e = failureAs<ApiException>(failureOf(client.downloadTo(longer.url("/big"), path, 1 * MiB, 120'000)));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->errorKey(), QStringLiteral("too_large"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace qb
