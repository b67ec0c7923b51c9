#include "api_test_support.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::failureAs;
using test::failureOf;
using test::FakeService;
using test::runTask;
using Reply = FakeService::Reply;
using Mode = FakeService::ChannelMode;

// The fake service on TLS with a certificate this computer does not trust,
// and a client whose HTTP client counts the handshakes that failed on it.
class SealedChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen(/*tls=*/true));
        service.setNow(clock.nowUtc());
        channel = std::make_shared<SealedChannel>(service.signingKey().publicKey, clock);
        ApiClient::setSealedChannel(channel);
        ApiClient::setAppTag(QStringLiteral("windows 0.9.43"));
        http = std::make_shared<QNetworkAccessManager>();
        QObject::connect(http.get(), &QNetworkAccessManager::sslErrors, http.get(),
                         [this](QNetworkReply*, const QList<QSslError>&) { ++failedHandshakes; });
        client = std::make_unique<ApiClient>(service.baseUrl().toString(), http);
        client->setToken(service.token());
        client->setTimeouts(test::shortTimeouts());
    }

    void TearDown() override {
        ApiClient::setSealedChannel(nullptr);
        ApiClient::setAppTag(std::nullopt);
    }

    test::FakeClock clock;
    FakeService service;
    std::shared_ptr<SealedChannel> channel;
    std::shared_ptr<QNetworkAccessManager> http;
    std::unique_ptr<ApiClient> client;
    int failedHandshakes = 0;
};

TEST_F(SealedChannelTest, AnUnverifiableServiceIsReachedSealedAndStaysSealed) {
    ASSERT_TRUE(client->canSeal());
    EXPECT_FALSE(channel->isSealing("127.0.0.1"));

    const Json books = runTask(client->knowledgeBooks("cells"));
    EXPECT_EQ(books, (Json{{"books", Json::array()}}));
    EXPECT_EQ(failedHandshakes, 1);
    EXPECT_EQ(service.sealedCount(), 1);
    EXPECT_TRUE(channel->isSealing("127.0.0.1"));

    // The request inside the box is the one the client made.
    const auto books1 = service.lastRequest("GET", "/knowledge/books");
    EXPECT_TRUE(books1.sealed);
    EXPECT_EQ(books1.query.queryItemValue("q"), QStringLiteral("cells"));
    EXPECT_EQ(books1.header("X-Quillbrook-App"), "windows 0.9.43");
    EXPECT_EQ(books1.header("Authorization"), "Bearer " + service.token().toUtf8());
    // Nothing but the channel was asked in the clear, and the bearer token
    // never crossed the unverified connection outside the box.
    for (const auto& outer : service.http().requests()) {
        EXPECT_EQ(outer.path, FakeService::apiPath("/channel"));
        EXPECT_FALSE(outer.body.contains(service.token().toUtf8()));
        EXPECT_TRUE(outer.header("Authorization").isEmpty());
    }

    // The next request goes sealed at once, without another handshake, and
    // bodies and multipart forms arrive whole.
    const Json sitting = {{"id", "s-1"}, {"answers", {1, 2, 3}}};
    const Json synced = runTask(client->sync(Json{{"sittings", {sitting}}}));
    EXPECT_EQ(synced["accepted"], Json::array({"s-1"}));
    EXPECT_EQ(failedHandshakes, 1);
    EXPECT_EQ(service.sealedCount(), 2);
    EXPECT_EQ(parseJson(service.lastRequest("POST", "/sync").body), (Json{{"sittings", {sitting}}}));

    service.route("POST", "/tessel/transcribe", Reply::json({{"text", "two"}}));
    EXPECT_EQ(runTask(client->tesselTranscribe("RIFF"))["text"], "two");
    const auto parts = test::parseMultipart(service.lastRequest("POST", "/tessel/transcribe"));
    ASSERT_TRUE(parts);
    EXPECT_EQ((*parts)[0].body, "RIFF");
    EXPECT_EQ(failedHandshakes, 1);

    // Every client of the process shares the sealing state.
    ApiClient other(service.baseUrl().toString(), http);
    other.setToken(service.token());
    runTask(other.knowledgeBooks(QString()));
    EXPECT_EQ(failedHandshakes, 1);
}

TEST_F(SealedChannelTest, AfterTheWindowTheClearIsTriedAgain) {
    runTask(client->knowledgeBooks(QString()));
    ASSERT_EQ(failedHandshakes, 1);

    clock.advance(SealedChannel::kSealingWindowMs - 1);
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(failedHandshakes, 1);

    clock.advance(1);
    EXPECT_FALSE(channel->isSealing("127.0.0.1"));
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(failedHandshakes, 2);
    EXPECT_EQ(service.sealedCount(), 3);
}

TEST_F(SealedChannelTest, RefusalsInsideTheBoxMapAsUsual) {
    service.route("GET", "/sittings/s-9", Reply::json({{"message", "That sitting is not known."}}, 404));
    auto refused = failureAs<ApiException>(failureOf(client->sitting("s-9")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 404);
    EXPECT_EQ(refused->message(), QStringLiteral("That sitting is not known."));

    client->setToken(QStringLiteral("old-token"));
    auto signedOut = failureAs<SignedOutException>(failureOf(client->packs()));
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->errorKey(), QStringLiteral("signed_out"));
}

TEST_F(SealedChannelTest, AnyReplyThatIsNotTheServicesAnswerToThisRequestIsOffline) {
    runTask(client->knowledgeBooks(QString())); // sealing, with a reply to replay
    for (Mode mode : {Mode::TamperedBox, Mode::Unsealed, Mode::ReplayPrevious, Mode::ForeignKey}) {
        SCOPED_TRACE(int(mode));
        service.setChannelMode(mode);
        EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->knowledgeBooks(QString()))));
    }

    // The channel refusing or not answering is offline too, not the
    // service's refusal.
    service.setChannelMode(Mode::Normal);
    service.http().routeOnce("POST", FakeService::apiPath("/channel"), Reply::json({{"message", "Nope."}}, 403));
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->knowledgeBooks(QString()))));

    Reply stalled = Reply::json({{"books", Json::array()}});
    stalled.delayMs = 8000;
    service.route("GET", "/knowledge/books", stalled);
    ApiTimeouts quick = test::shortTimeouts();
    quick.jsonMs = 100;
    quick.sealedMinMs = 200;
    client->setTimeouts(quick);
    EXPECT_TRUE(failureAs<OfflineException>(failureOf(client->knowledgeBooks(QString()))));
}

TEST_F(SealedChannelTest, OnlyASignedClockMovesTheOffset) {
    service.setNow(clock.nowUtc().addSecs(3600));
    service.setChannelMode(Mode::UnsignedClock);
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(channel->clockOffsetMs(), std::nullopt);

    service.setChannelMode(Mode::ForgedClock);
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(channel->clockOffsetMs(), std::nullopt);

    service.setChannelMode(Mode::Normal);
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(channel->clockOffsetMs(), 3600 * 1000);

    // A later unsigned time leaves the verified offset alone.
    service.setNow(clock.nowUtc().addSecs(-7200));
    service.setChannelMode(Mode::UnsignedClock);
    runTask(client->knowledgeBooks(QString()));
    EXPECT_EQ(channel->clockOffsetMs(), 3600 * 1000);
}

TEST_F(SealedChannelTest, WithoutAChannelTheFailureIsTheCertificate) {
    ApiClient::setSealedChannel(nullptr);
    EXPECT_FALSE(client->canSeal());
    auto e = failureAs<ApiException>(failureOf(client->login("windows-01", "ada", "pw", "S0VZ")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status(), 495);
    EXPECT_EQ(e->errorKey(), QStringLiteral("certificate"));
    EXPECT_EQ(e->message(), QStringLiteral("This computer cannot check the server's security certificate. Check the "
                                           "computer's date and time, then try again."));
    EXPECT_EQ(service.requests().size(), 0);
}

TEST_F(SealedChannelTest, StorageAndFramesDoNotStartSealing) {
    // A storage address on an unverifiable host is refused, never sealed.
    auto put = failureAs<ApiException>(
        failureOf(client->putToStorage(QUrl(service.baseUrl().toString() + "/storage/1"), {}, "data")));
    ASSERT_TRUE(put);
    EXPECT_EQ(put->errorKey(), QStringLiteral("certificate"));

    // A frame fails with the certificate rather than starting to seal ...
    auto frame = failureAs<ApiException>(failureOf(client->liveFrame("e-1", 4, "screen")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->status(), 495);
    EXPECT_FALSE(channel->isSealing("127.0.0.1"));
    EXPECT_EQ(service.sealedCount(), 0);

    // ... but goes sealed while the client is sealing.
    runTask(client->knowledgeBooks(QString()));
    service.route("GET", "/school/live/e-1/frame/4/screen", Reply::raw("JPEG"));
    EXPECT_EQ(runTask(client->liveFrame("e-1", 4, "screen")), QByteArray("JPEG"));
    EXPECT_TRUE(service.lastRequest("GET", "/school/live/e-1/frame/4/screen").sealed);
}

TEST_F(SealedChannelTest, PlainHttpClientsNeverSeal) {
    FakeService plain;
    ASSERT_TRUE(plain.listen());
    ApiClient onHttp(plain.baseUrl().toString());
    EXPECT_FALSE(onHttp.canSeal());
}

// ---- relaxedFor ------------------------------------------------------------------

QNetworkReply::NetworkError fetch(QNetworkAccessManager& http, const QUrl& url) {
    QNetworkReply* reply = http.get(QNetworkRequest(url));
    EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
    const auto error = reply->error();
    reply->deleteLater();
    return error;
}

TEST_F(SealedChannelTest, RelaxedClientAcceptsTheCertificateForItsHostOnly) {
    service.route("GET", "/release", Reply::json({{"release", nullptr}}));
    const QUrl url(service.baseUrl().toString() + "/api/app/v1/release");

    auto relaxed = SealedChannel::relaxedFor("127.0.0.1");
    EXPECT_EQ(fetch(*relaxed, url), QNetworkReply::NoError);

    auto otherHost = SealedChannel::relaxedFor("localhost");
    EXPECT_EQ(fetch(*otherHost, url), QNetworkReply::SslHandshakeFailedError);

    QNetworkAccessManager strict;
    EXPECT_EQ(fetch(strict, url), QNetworkReply::SslHandshakeFailedError);
}

TEST(SealedChannelKeys, TheBoxKeyIsTheSigningKeysX25519Form) {
    const auto& key = test::serviceSigningKey();
    SealedChannel channel(key.publicKey);
    EXPECT_EQ(channel.signingKey(), key.publicKey);
    EXPECT_EQ(channel.boxKey(), QbCrypto::edPublicToX25519(key.publicKey));
    EXPECT_THROW(SealedChannel(QByteArray(31, 'x')), QbCryptoException);
}

} // namespace
} // namespace qb
