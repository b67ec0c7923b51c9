#include "exam_server_test_support.h"

#include "quillbrook/core/api/http_transport.h"
#include "testkit/fake_http_server.h"
#include "testkit/lying_http_server.h"
#include "testkit/token_builder.h"

#include <QNetworkAccessManager>

using namespace qb;
using namespace qb::test;
using Kind = ExamServerException::Kind;

namespace {

Json certificatePayload(qint64 serverId = 101) {
    return {{"kind", "quillbrook-exam-server"},
            {"server_id", serverId},
            {"school_id", 7},
            {"school_name", "Greenfield College"},
            {"name", "Lab server"},
            {"public_key", QString::fromLatin1(base64(newEd25519().publicKey))}};
}

} // namespace

// ---- Addresses ----------------------------------------------------------------

struct AddressCase {
    const char* typed;
    const char* normalised; // nullptr: not an address
};

class NormaliseAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(NormaliseAddress, GivesTheCheckedForm) {
    const AddressCase c = GetParam();
    const std::optional<QString> result = ExamServer::normaliseAddress(QString::fromUtf8(c.typed));
    if (c.normalised) {
        ASSERT_TRUE(result.has_value()) << c.typed;
        EXPECT_EQ(*result, QString::fromUtf8(c.normalised));
    } else {
        EXPECT_FALSE(result.has_value()) << c.typed << " gave " << result->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseAddress,
    testing::Values(AddressCase{"192.168.1.20", "http://192.168.1.20"},
                    AddressCase{"  192.168.1.20:8080/  ", "http://192.168.1.20:8080"},
                    AddressCase{"HTTPS://Exam-Server/", "https://exam-server"},
                    AddressCase{"http://exam-server:80", "http://exam-server:80"},
                    AddressCase{"exam-server/school/", "http://exam-server/school"},
                    AddressCase{"[::1]:8080", "http://[::1]:8080"},
                    AddressCase{"", nullptr},
                    AddressCase{"   ", nullptr},
                    AddressCase{"ftp://exam-server", nullptr},
                    AddressCase{"file:///etc/passwd", nullptr},
                    AddressCase{"javascript:alert(1)", nullptr},
                    AddressCase{"http://", nullptr},
                    AddressCase{"exam server", nullptr},
                    AddressCase{"http://user:secret@exam-server", nullptr},
                    AddressCase{"exam-server?next=x", nullptr},
                    AddressCase{"exam-server:0", nullptr},
                    AddressCase{"exam-server:99999", nullptr}));

// ---- The record ---------------------------------------------------------------

TEST(ExamServerRecord, RoundTripsThroughJsonWithTheCertificateFields) {
    const Ed25519Pair serverKey = newEd25519();
    Json payload = certificatePayload(42);
    payload["public_key"] = QString::fromLatin1(base64(serverKey.publicKey));
    const QString token = signToken(payload, serviceSigningKey());

    const auto server = ExamServer::fromJson(Json{{"url", "http://10.0.0.5:8080"}, {"certificate", token}}, signingKey());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->url(), "http://10.0.0.5:8080");
    EXPECT_EQ(server->serverId(), 42);
    EXPECT_EQ(server->schoolId(), 7);
    EXPECT_EQ(server->schoolName(), "Greenfield College");
    EXPECT_EQ(server->name(), "Lab server");
    EXPECT_EQ(server->publicKey(), serverKey.publicKey);
    EXPECT_EQ(server->toJson(), (Json{{"url", "http://10.0.0.5:8080"}, {"certificate", token}}));
    EXPECT_EQ(ExamServer::fromJson(server->toJson(), signingKey()), server);
}

TEST(ExamServerRecord, NamesDefaultWhenTheCertificateGivesNone) {
    Json payload = certificatePayload();
    payload.erase("school_name");
    payload["name"] = "  ";
    const auto server = ExamServer::fromCertificate("http://a", signToken(payload, serviceSigningKey()), signingKey());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->schoolName(), "Your school");
    EXPECT_EQ(server->name(), "Exam server");
}

TEST(ExamServerRecord, GivesNoneForARecordThatNoLongerVerifies) {
    const QString good = signToken(certificatePayload(), serviceSigningKey());
    // One character of the signature changed (never to itself).
    QString altered = good;
    const qsizetype at = altered.size() - 10;
    altered[at] = altered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const auto withPayload = [](Json payload) { return signToken(payload, serviceSigningKey()); };
    Json noKey = certificatePayload();
    noKey.erase("public_key");
    Json shortKey = certificatePayload();
    shortKey["public_key"] = "AAAA";
    Json floatId = certificatePayload();
    floatId["server_id"] = 101.0;
    Json otherKind = certificatePayload();
    otherKind["kind"] = "quillbrook-release";

    const std::vector<std::pair<const char*, Json>> records = {
        {"signed by another key", {{"url", "http://a"}, {"certificate", signToken(certificatePayload(), newEd25519())}}},
        {"certificate altered", {{"url", "http://a"}, {"certificate", altered}}},
        {"no public key", {{"url", "http://a"}, {"certificate", withPayload(noKey)}}},
        {"short public key", {{"url", "http://a"}, {"certificate", withPayload(shortKey)}}},
        {"server id not an integer", {{"url", "http://a"}, {"certificate", withPayload(floatId)}}},
        {"another kind of token", {{"url", "http://a"}, {"certificate", withPayload(otherKind)}}},
        {"url not a text", {{"url", 5}, {"certificate", good}}},
        {"url not an address", {{"url", "ftp://a"}, {"certificate", good}}},
        {"certificate missing", {{"url", "http://a"}}},
        {"not an object", Json::array({"http://a", good})},
    };
    for (const auto& [name, record] : records)
        EXPECT_FALSE(ExamServer::fromJson(record, signingKey()).has_value()) << name;
    EXPECT_TRUE(ExamServer::fromJson(Json{{"url", "http://a"}, {"certificate", good}}, signingKey()).has_value());
}

// ---- The check ----------------------------------------------------------------

TEST(ExamServerCheck, VerifiesAServerTypedWithoutAScheme) {
    auto fake = startedServer(2, 555);
    const QString typed = QStringLiteral("127.0.0.2:%1/").arg(fake->port());

    const ExamServer server = runTask(ExamServer::check(typed, signingKey(), 2000));
    EXPECT_EQ(server.url(), fake->url());
    EXPECT_EQ(server.serverId(), 555);
    EXPECT_EQ(server.publicKey(), fake->key().publicKey);
    EXPECT_EQ(server.certificate(), fake->certificate());

    // Each hello carries a fresh 16-byte nonce.
    runTask(ExamServer::check(typed, signingKey(), 2000));
    const auto requests = fake->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/api/exam-server/v1/hello");
    const QString first = requests[0].query.queryItemValue("nonce");
    EXPECT_EQ(fromBase64Url(first.toLatin1()).value_or(QByteArray()).size(), 16);
    EXPECT_NE(first, requests[1].query.queryItemValue("nonce"));
}

struct FaultCase {
    const char* name;
    FakeExamServer::HelloFault fault;
    Kind kind;
    const char* message;
};

class ExamServerCheckFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ExamServerCheckFault, RefusesWithItsSentence) {
    const FaultCase c = GetParam();
    auto fake = startedServer(2);
    fake->setHelloFault(c.fault);
    const auto failure = failureOf<ExamServerException>(ExamServer::check(fake->url(), signingKey(), 2000));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), c.kind);
    EXPECT_EQ(failure->message(), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ExamServerCheckFault,
    testing::Values(
        FaultCase{"NoCertificate", FakeExamServer::HelloFault::NoCertificate, Kind::NoCertificate,
                  "That server sent no certificate."},
        FaultCase{"NotCertified", FakeExamServer::HelloFault::NotCertified, Kind::NotCertified,
                  "That exam server is not certified yet. Ask your school to register it with Quillbrook."},
        FaultCase{"ForeignCertificate", FakeExamServer::HelloFault::ForeignCertificate, Kind::NotOwnCertificate,
                  "That server's certificate is not its own."},
        FaultCase{"WrongSignature", FakeExamServer::HelloFault::WrongSignature, Kind::NotOwnCertificate,
                  "That server's certificate is not its own."},
        FaultCase{"NotExamServer", FakeExamServer::HelloFault::NotExamServer, Kind::NotExamServer,
                  "That address is not a Quillbrook exam server."}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(ExamServerCheck, RefusesWhatIsTypedBeforeAskingAnything) {
    const auto blank = failureOf<ExamServerException>(ExamServer::check("  ", signingKey()));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->kind(), Kind::NoAddress);
    EXPECT_EQ(blank->message(), "Type the exam server's address.");

    const auto wrong = failureOf<ExamServerException>(ExamServer::check("ftp://exam-server", signingKey()));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->kind(), Kind::NotAnAddress);
    EXPECT_EQ(wrong->message(), "That is not an address. Type it like 192.168.1.20 or http://exam-server.");
}

TEST(ExamServerCheck, NothingAnsweredWhenClosedOrTooSlow) {
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    const auto refused = failureOf<ExamServerException>(ExamServer::check(closed, signingKey(), 2000));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->nothingAnswered());
    EXPECT_EQ(refused->message(), "Nothing answered at http://" + closed
                                      + ". Check the address and that this computer is on the school's network.");

    auto fake = startedServer(2);
    fake->setHelloDelayMs(3000);
    const auto slow = failureOf<ExamServerException>(ExamServer::check(fake->url(), signingKey(), 300));
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->nothingAnswered());
    EXPECT_TRUE(slow->message().startsWith("Nothing answered at " + fake->url() + "."));
}

TEST(ExamServerCheck, ALyingHelloEndsAtItsLimitBeforeItsDeadline) {
    // Whatever length the headers state, the hello is cut at its limit: the
    // check says what answered rather than running to its deadline.
    for (const LyingHttpServer::Script& script :
         {LyingHttpServer::shortLengthEndlessChunks(), LyingHttpServer::endlessWithoutLength()}) {
        LyingHttpServer liar(script);
        ASSERT_TRUE(liar.listen());
        const auto e = failureOf<ExamServerException>(ExamServer::check(liar.url({}), signingKey(), 6000));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), Kind::NotExamServer) << e->message().toStdString();
        EXPECT_LE(liar.sent(), ExamServer::kMaxHelloBytes + 256 * 1024 + LyingHttpServer::kSocketSlack);
    }
}

TEST(ExamServerCheck, AnHttpsAddressThatAnswersInPlainHttpSaysSo) {
    auto fake = startedServer(2);
    const QString typed = QStringLiteral("https://127.0.0.2:%1").arg(fake->port());
    const auto plain = failureOf<ExamServerException>(ExamServer::check(typed, signingKey(), 3000));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind(), Kind::AnswersWithoutHttps);
    EXPECT_EQ(plain->message(),
              "That address answers without https. Type it with http:// if your school uses plain HTTP.");

    // Nothing at all on the port: still nothing answered.
    const QString closed = QStringLiteral("https://127.0.0.1:%1").arg(closedPort());
    const auto refused = failureOf<ExamServerException>(ExamServer::check(closed, signingKey(), 2000));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->nothingAnswered());
}

TEST(ExamServerCheck, SentencesShowAHostBeyondAsciiAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {" prüfung.schule:8080/ ", "http://prüfung.schule:8080"},
        {"https://Exámenes.escuela", "https://Exámenes.escuela"},
        {"HTTPS://Exam-Server/", "https://exam-server"},
        {"192.168.1.20", "http://192.168.1.20"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(ExamServer::shownAddress(QString::fromUtf8(typed)), QString::fromUtf8(shown)) << typed;
    // What the check itself goes to is the punycode form.
    EXPECT_TRUE(ExamServer::normaliseAddress(u"prüfung.schule")->contains(QLatin1String("xn--")));
}

TEST(ExamServerCheck, ReadsOnlyAWellFormedHello) {
    FakeHttpServer web;
    ASSERT_TRUE(web.listen());
    const QString hello = QStringLiteral("/api/exam-server/v1/hello");
    const QString certificate = signToken(certificatePayload(), serviceSigningKey());
    const std::vector<std::pair<FakeHttpServer::Reply, Kind>> replies = {
        {FakeHttpServer::Reply::raw("<html>router login</html>"), Kind::NotExamServer},
        {FakeHttpServer::Reply::json(Json::array()), Kind::NotExamServer},
        {FakeHttpServer::Reply::json({{"qb", "something-else"}, {"certificate", certificate}}), Kind::NotExamServer},
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", certificate}}, 500), Kind::NotExamServer},
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}}), Kind::NoCertificate},
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", 12}}), Kind::NoCertificate},
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", "not.a-token"}}), Kind::NotCertified},
        // A genuine certificate without a signature of the nonce.
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", certificate}}), Kind::NotOwnCertificate},
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", certificate}, {"signature", "%%"}}),
         Kind::NotOwnCertificate},
        // No hello is this long; it is refused unread.
        {FakeHttpServer::Reply::json({{"qb", "exam-server"}, {"certificate", certificate},
                                      {"padding", std::string(ExamServer::kMaxHelloBytes, 'x')}}),
         Kind::NotExamServer},
    };
    for (std::size_t i = 0; i < replies.size(); ++i) {
        web.route("GET", hello, replies[i].first);
        const auto failure = failureOf<ExamServerException>(ExamServer::check(web.baseUrl().toString(), signingKey(), 2000));
        ASSERT_TRUE(failure) << "reply " << i;
        EXPECT_EQ(failure->kind(), replies[i].second) << "reply " << i;
    }
}

// A machine that captured a genuine server's hello and plays it back: the
// certificate is real, but the nonce it signed is not this check's.
TEST(ExamServerCheck, RefusesAReplayedHello) {
    auto genuine = startedServer(2);
    auto http = std::make_shared<QNetworkAccessManager>();
    HttpCall capture;
    capture.method = "GET";
    capture.url = QUrl(genuine->url() + "/api/exam-server/v1/hello?nonce=" + QString::fromLatin1(base64Url(QByteArray(16, 'x'))));
    const HttpOutcome captured = runTask(performHttp(http, capture));
    ASSERT_EQ(captured.reply.status, 200);
    // The capture itself is a complete, genuine hello.
    const Json body = parseJson(captured.reply.body);
    ASSERT_TRUE(ExamServer::fromCertificate("http://x", body["certificate"].get<QString>(), signingKey()));

    FakeHttpServer impostor;
    ASSERT_TRUE(impostor.listen());
    impostor.route("GET", "/api/exam-server/v1/hello", FakeHttpServer::Reply::raw(captured.reply.body));
    const auto failure =
        failureOf<ExamServerException>(ExamServer::check(impostor.baseUrl().toString(), signingKey(), 2000));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::NotOwnCertificate);
}
