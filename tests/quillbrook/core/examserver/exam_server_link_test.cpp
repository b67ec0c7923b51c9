#include "exam_server_test_support.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "testkit/fake_clock.h"
#include "testkit/memory_secrets.h"

using namespace qb;
using namespace qb::test;
using Kind = ExamServerException::Kind;

namespace {

class Link : public testing::Test {
protected:
    void SetUp() override {
        fake_ = startedServer(2, 301);
        server_ = runTask(ExamServer::check(fake_->url(), signingKey(), 2000));
        link_ = std::make_unique<ExamServerLink>(signingKey(), *server_, clock_);
        link_->setCheckTimeoutMs(500);
    }

    void ensure(bool force = false) { runTask(link_->ensureGenuine(force)); }

    PackEntry entry(QString url) const {
        PackEntry e;
        e.subjectId = 3;
        e.kind = "full";
        e.version = 2;
        e.url = std::move(url);
        e.size = 64; // the manifest's size: the most a mirror may send
        return e;
    }

    std::optional<QByteArray> fetch(PackMirror& mirror, const QString& url) {
        return runTask(mirror(entry(url)));
    }

    int requestsTo(const QString& path) const {
        int count = 0;
        for (const auto& request : fake_->requests())
            if (request.path == path) ++count;
        return count;
    }

    FakeClock clock_;
    std::unique_ptr<FakeExamServer> fake_;
    std::optional<ExamServer> server_;
    std::unique_ptr<ExamServerLink> link_;
};

} // namespace

TEST_F(Link, ClientWorksOnTheServersAddress) {
    EXPECT_EQ(link_->server(), *server_);
    EXPECT_EQ(link_->client().baseUrl(), fake_->url());
    EXPECT_FALSE(link_->client().token().has_value());

    fake_->addAccount("ada", "pw", Json{{"student", {{"id", 5}}}});
    ensure();
    const Json reply = runTask(link_->client().login("fp", "ada", "pw", "key"));
    EXPECT_EQ(reply["exam_server"], true);
    EXPECT_EQ(reply["token"], fake_->token().toStdString());
}

TEST_F(Link, RestoresTheKeptTokenOnlyWhenTheClientHasNone) {
    const QString name = link_->tokenSecretName();
    EXPECT_EQ(name, QStringLiteral("exam_server_token:%1").arg(server_->serverId()));
    MemorySecrets secrets;
    secrets.values.insert(name, QStringLiteral("kept"));

    runTask(link_->restoreToken(secrets));
    EXPECT_EQ(link_->client().token(), QStringLiteral("kept"));

    secrets.values.insert(name, QStringLiteral("newer"));
    runTask(link_->restoreToken(secrets));
    EXPECT_EQ(link_->client().token(), QStringLiteral("kept"));
    EXPECT_EQ(secrets.reads, 1);
}

TEST_F(Link, TrustsAPassForTwoMinutes) {
    fake_->clearRequests();
    ensure();
    EXPECT_EQ(fake_->hellosReceived(), 2); // the set-up's check, then this one

    clock_.advance(119'999);
    ensure();
    EXPECT_EQ(fake_->hellosReceived(), 2);

    clock_.advance(1);
    ensure();
    EXPECT_EQ(fake_->hellosReceived(), 3);

    ensure(true); // forced: asks even inside the window
    EXPECT_EQ(fake_->hellosReceived(), 4);
}

TEST_F(Link, BlocksForTwoMinutesAfterAFailure) {
    fake_->setHelloFault(FakeExamServer::HelloFault::NotCertified);
    const auto failure = failureOf<ExamServerException>(link_->ensureGenuine());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::NotCertified);
    const int asked = fake_->hellosReceived();

    fake_->setHelloFault(FakeExamServer::HelloFault::None);
    clock_.advance(119'999);
    EXPECT_TRUE(failureOf<OfflineException>(link_->ensureGenuine()));
    EXPECT_EQ(fake_->hellosReceived(), asked);

    clock_.advance(1);
    ensure();
    EXPECT_EQ(fake_->hellosReceived(), asked + 1);
}

TEST_F(Link, AFailedForcedCheckEndsTheTrustOfAnEarlierPass) {
    ensure();
    fake_->setHelloFault(FakeExamServer::HelloFault::ForeignCertificate);
    const auto failure = failureOf<ExamServerException>(link_->ensureGenuine(true));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::NotOwnCertificate);
    EXPECT_TRUE(failureOf<OfflineException>(link_->ensureGenuine()));

    // A forced check is never blocked.
    fake_->setHelloFault(FakeExamServer::HelloFault::None);
    ensure(true);
    ensure();
}

TEST_F(Link, NoAnswerIsOffline) {
    fake_->setHelloDelayMs(2000);
    EXPECT_TRUE(failureOf<OfflineException>(link_->ensureGenuine()));
    fake_->setHelloDelayMs(0);
    EXPECT_TRUE(failureOf<OfflineException>(link_->ensureGenuine())); // blocked, not asked
}

TEST_F(Link, AnotherServerAtTheAddressIsRefused) {
    const QString sentence = "A different exam server answers at this address now. Link this computer to it again.";

    fake_->setIdentity(302); // another server id, same key
    auto otherId = failureOf<ExamServerException>(link_->ensureGenuine());
    ASSERT_TRUE(otherId);
    EXPECT_EQ(otherId->kind(), Kind::DifferentServer);
    EXPECT_EQ(otherId->message(), sentence);

    fake_->setIdentity(301);
    fake_->setKey(newEd25519()); // same id, another machine's key
    auto otherKey = failureOf<ExamServerException>(link_->ensureGenuine(true));
    ASSERT_TRUE(otherKey);
    EXPECT_EQ(otherKey->message(), sentence);
}

TEST_F(Link, PackMirrorFetchesFromTheServerOnceGenuine) {
    link_->client().setToken(fake_->token());
    fake_->route("GET", "/packs/files/3-full-2.qbpack", FakeExamServer::Reply::raw("pack bytes"));
    PackMirror mirror = link_->packMirror();

    EXPECT_EQ(fetch(mirror, "/packs/files/3-full-2.qbpack"), QByteArray("pack bytes"));
    const auto request = fake_->requests().last();
    EXPECT_EQ(request.header("Authorization"), "Bearer " + fake_->token().toUtf8());

    // An address off the service's interface cannot be mirrored; no request.
    fake_->clearRequests();
    EXPECT_FALSE(fetch(mirror, "https://cdn.example.org/3-full-2.qbpack"));
    EXPECT_TRUE(fake_->requests().isEmpty());
}

TEST_F(Link, PackMirrorStopsAskingForTheRunOnceItFailed) {
    link_->client().setToken(fake_->token());
    fake_->route("GET", "/packs/files/b.qbpack", FakeExamServer::Reply::raw("b"));
    PackMirror mirror = link_->packMirror();

    EXPECT_FALSE(fetch(mirror, "/packs/files/missing.qbpack")); // 404
    EXPECT_FALSE(fetch(mirror, "/packs/files/b.qbpack"));
    EXPECT_EQ(requestsTo(FakeExamServer::apiPath("/packs/files/b.qbpack")), 0);

    // The next run asks again.
    PackMirror nextRun = link_->packMirror();
    EXPECT_EQ(fetch(nextRun, "/packs/files/b.qbpack"), QByteArray("b"));
}

TEST_F(Link, PackMirrorSendsNothingToAServerThatIsNotGenuine) {
    link_->client().setToken(fake_->token());
    fake_->route("GET", "/packs/files/b.qbpack", FakeExamServer::Reply::raw("b"));
    fake_->setHelloFault(FakeExamServer::HelloFault::WrongSignature);
    PackMirror mirror = link_->packMirror();

    EXPECT_FALSE(fetch(mirror, "/packs/files/b.qbpack"));
    EXPECT_EQ(requestsTo(FakeExamServer::apiPath("/packs/files/b.qbpack")), 0);
}
