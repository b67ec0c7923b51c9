#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/update/release_notice.h"
#include "testkit/async.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_release.h"
#include "testkit/fake_service.h"
#include "testkit/token_builder.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;

namespace {

Json goodPayload() {
    return releasePayload("0.9.50", "https://example.test/quillbrook-0.9.50-windows-setup.exe", "installer bytes",
                          "quillbrook-0.9.50-windows-setup.exe", QStringLiteral("Faster sync."));
}

std::optional<ReleaseNotice> readPayload(const Json& payload, const Ed25519Pair& key = serviceSigningKey()) {
    return ReleaseNotice::read(signToken(payload, key), serviceSigningKey().publicKey, std::nullopt);
}

ReleaseNotice notice(QString version, std::optional<QString> localUrl = std::nullopt) {
    ReleaseNotice n;
    n.version = std::move(version);
    n.url = "https://example.test/setup.exe";
    n.file = "setup.exe";
    n.localUrl = std::move(localUrl);
    return n;
}

} // namespace

TEST(ReleaseNoticeRead, TakesASignedNoticeWithItsFields) {
    Json payload = goodPayload();
    payload["sha256"] = "ABCDEF";
    const auto read = ReleaseNotice::read(signToken(payload, serviceSigningKey()), serviceSigningKey().publicKey,
                                          QStringLiteral("http://127.0.0.2:9/updates/x.exe"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "0.9.50");
    EXPECT_EQ(read->url, "https://example.test/quillbrook-0.9.50-windows-setup.exe");
    EXPECT_EQ(read->size, 15);
    EXPECT_EQ(read->sha256, "abcdef");
    EXPECT_EQ(read->file, "quillbrook-0.9.50-windows-setup.exe");
    EXPECT_EQ(read->notes, QStringLiteral("Faster sync."));
    EXPECT_EQ(read->localUrl, QStringLiteral("http://127.0.0.2:9/updates/x.exe"));
}

TEST(ReleaseNoticeRead, TableOfTokens) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool readable;
    };
    const Case cases[] = {
        {"as signed", [](Json&) {}, true},
        {"another kind", [](Json& p) { p["kind"] = "quillbrook-pack"; }, false},
        {"another platform", [](Json& p) { p["platform"] = "linux"; }, false},
        {"kind missing", [](Json& p) { p.erase("kind"); }, false},
        {"plain http url", [](Json& p) { p["url"] = "http://example.test/a.exe"; }, true},
        {"ftp url", [](Json& p) { p["url"] = "ftp://example.test/a.exe"; }, false},
        {"size as text", [](Json& p) { p["size"] = "15"; }, false},
        {"size as real", [](Json& p) { p["size"] = 15.5; }, false},
        {"version as number", [](Json& p) { p["version"] = 1; }, false},
        {"sha256 missing", [](Json& p) { p.erase("sha256"); }, false},
        {"notes absent", [](Json& p) { p.erase("notes"); }, true},
        {"notes null", [](Json& p) { p["notes"] = nullptr; }, true},
        {"notes not text", [](Json& p) { p["notes"] = Json::array({"a"}); }, false},
        {"file of two dots", [](Json& p) { p["file"] = ".."; }, false},
        {"file empty", [](Json& p) { p["file"] = ""; }, false},
        {"file with a path", [](Json& p) { p["file"] = "../../evil setup.exe"; }, true},
    };
    for (const Case& c : cases) {
        Json payload = goodPayload();
        c.change(payload);
        EXPECT_EQ(readPayload(payload).has_value(), c.readable) << c.name;
    }
    EXPECT_FALSE(readPayload(goodPayload(), newEd25519())) << "signed by another key";
    QString token = signToken(goodPayload(), serviceSigningKey());
    token[3] = token[3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(ReleaseNotice::read(token, serviceSigningKey().publicKey, std::nullopt)) << "tampered";

    Json pathy = goodPayload();
    pathy["file"] = "../../evil setup.exe";
    EXPECT_EQ(readPayload(pathy)->safeFileName(), ".._.._evil_setup.exe");
    pathy["file"] = "a/b";
    EXPECT_EQ(readPayload(pathy)->safeFileName(), "a_b");
}

TEST(ReleaseNoticeVersions, CompareVersionsTable) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"0.9.44", "0.9.43", 1},     {"0.10.0", "0.9.43", 1},       {"1.0", "1.0.0", 0},
        {"0.9.43+80", "0.9.43+75", 1}, {"0.9.43+80", "0.9.43", 0},    {"0.9.42", "0.9.43", -1},
        {" 0 . 9 . 44 ", "0.9.43", 1}, {"0.9.x", "0.9.0", 0},         {"0.9.43+7+9", "0.9.43+7", 0},
        {"0.9.43+ 8", "0.9.43+0", 0}, {"2", "1.99.99", 1},            {"", "0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReleaseNotice::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(ReleaseNotice::compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected)
            << c.b << " vs " << c.a;
    }
}

TEST(ReleaseNoticeNewest, PicksTheGreatestNewerVersionAndTheMirrorAtEqualVersions) {
    EXPECT_FALSE(ReleaseNotice::newest({}));
    EXPECT_FALSE(ReleaseNotice::newest({std::nullopt, notice("0.9.43"), notice("0.9.2")}));
    EXPECT_EQ(ReleaseNotice::newest({notice("0.9.44"), std::nullopt, notice("0.9.50")})->version, "0.9.50");

    const ReleaseNotice service = notice("0.9.50");
    const ReleaseNotice mirror = notice("0.9.50", QStringLiteral("http://127.0.0.2/x"));
    EXPECT_EQ(ReleaseNotice::newest({service, mirror}), mirror);
    EXPECT_EQ(ReleaseNotice::newest({mirror, service}), mirror);
    // Among equals without a mirror, the first stays.
    ReleaseNotice other = notice("0.9.50");
    other.file = "other.exe";
    EXPECT_EQ(ReleaseNotice::newest({service, other}), service);
    // A newer service notice beats an older mirror one.
    EXPECT_EQ(ReleaseNotice::newest({notice("0.9.51"), mirror})->version, "0.9.51");
}

class ReleaseFetch : public testing::Test {
protected:
    std::optional<ReleaseNotice> fetch(const QString& base) {
        return runTask(ReleaseNotice::fetch(client_, base, serviceSigningKey().publicKey, 3000));
    }
    ReleaseNotice::Client client_ = std::make_shared<QNetworkAccessManager>();
};

TEST_F(ReleaseFetch, ReadsTheServicesNoticeWithAcceptJson) {
    FakeService service;
    ASSERT_TRUE(service.listen());
    serveRelease(service, signedRelease(goodPayload()));
    const auto found = fetch(service.baseUrl().toString() + "/");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, "0.9.50");
    EXPECT_FALSE(found->localUrl);
    const auto request = service.lastRequest("GET", "/release");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.path, "/api/app/v1/release");
}

TEST_F(ReleaseFetch, AnswersThatAreNotANotice) {
    FakeService service;
    ASSERT_TRUE(service.listen());
    const QString base = service.baseUrl().toString();
    service.route("GET", "/release", FakeHttpServer::Reply::json({{"release", 5}}));
    EXPECT_FALSE(fetch(base));
    service.route("GET", "/release", FakeHttpServer::Reply::json(Json::array({1})));
    EXPECT_FALSE(fetch(base));
    service.route("GET", "/release", FakeHttpServer::Reply::json({{"release", signedRelease(goodPayload()).toStdString()}}, 404));
    EXPECT_FALSE(fetch(base));
    service.route("GET", "/release", FakeHttpServer::Reply::raw("<html>oops</html>"));
    EXPECT_THROW(fetch(base), ReleaseFormatError);
    EXPECT_THROW(fetch(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())), OfflineException);
}

TEST_F(ReleaseFetch, MirrorsLocalPathBecomesTheLocalAddress) {
    FakeExamServer server;
    ASSERT_TRUE(server.listen());
    serveMirror(server, signedRelease(goodPayload()), "/updates/setup.exe", "installer bytes");
    const auto found = fetch(server.url());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->localUrl, server.url() + "/updates/setup.exe");

    server.route("GET", "/release",
                 FakeHttpServer::Reply::json({{"release", signedRelease(goodPayload()).toStdString()},
                                              {"local_path", "updates/setup.exe"}}));
    EXPECT_FALSE(fetch(server.url())->localUrl) << "a path that is not absolute gives no mirror";
}

TEST_F(ReleaseFetch, RetriesOnceRelaxedAfterATlsFailure) {
    FakeService service;
    ASSERT_TRUE(service.listen(true));
    serveRelease(service, signedRelease(goodPayload()));
    const auto found = fetch(service.baseUrl().toString());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, "0.9.50");
    EXPECT_EQ(service.requests().size(), 1) << "the handshake that failed sent no request";
}
