#include "exam_server_test_support.h"

#include "testkit/fake_http_server.h"

#include <QNetworkDatagram>
#include <QSslConfiguration>
#include <QUdpSocket>

using namespace qb;
using namespace qb::test;

namespace {

QList<qint64> idsOf(const QList<ExamServer>& servers) {
    QList<qint64> ids;
    for (const ExamServer& server : servers) ids.append(server.serverId());
    return ids;
}

// A free UDP port, bindable on every loopback address the test uses.
quint16 freeUdpPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0)) return 0;
    return probe.localPort();
}

// Several fake servers sharing one discovery port, each on its own
// loopback address 127.0.0.<n>.
class Discovery : public testing::Test {
protected:
    FakeExamServer& add(int last, qint64 serverId, int answerDelayMs = 0) {
        servers_.push_back(startedServer(last, serverId));
        FakeExamServer& server = *servers_.back();
        EXPECT_TRUE(server.startResponder(port_)) << "127.0.0." << last;
        server.setAnswerDelayMs(answerDelayMs);
        targets_.append(loopback(last));
        return server;
    }

    ExamServerDiscovery discovery() const { return loopbackDiscovery(port_, targets_); }

    quint16 port_ = freeUdpPort();
    std::vector<std::unique_ptr<FakeExamServer>> servers_;
    QList<QHostAddress> targets_;
};

} // namespace

TEST_F(Discovery, FindsEachAddressOnceInTheOrderTheyAnsweredAndSortsOutConflicts) {
    ASSERT_NE(port_, 0);
    add(2, 1, 200);                // answers last
    FakeExamServer& quick = add(3, 2, 0);
    add(4, 2, 80);                 // the same server id again, from another computer
    add(5, 3, 120).setHelloFault(FakeExamServer::HelloFault::NotCertified);
    quick.setHelloDelayMs(300);    // the first to answer is the last to pass its check

    const QList<ExamServer> found = runTask(ExamServer::find(signingKey(), discovery()));
    EXPECT_EQ(idsOf(found), (QList<qint64>{2, 2, 1}));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].url(), quick.url());
    for (const auto& server : servers_) EXPECT_EQ(server->probesReceived(), 1);

    // Server 2 answers from two computers: neither can be told to be it.
    const FoundServers sorted = FoundServers::sortOut(found);
    EXPECT_EQ(idsOf(sorted.servers), (QList<qint64>{1}));
    EXPECT_EQ(idsOf(sorted.conflicts), (QList<qint64>{2}));

    const QList<ExamServer> near = runTask(ExamServer::nearby(signingKey(), discovery()));
    EXPECT_EQ(idsOf(near), (QList<qint64>{2, 2, 1}));
}

TEST_F(Discovery, AFloodOfAnswersStartsABoundedNumberOfChecks) {
    for (int last = 2; last <= 5; ++last) add(last, last);
    ExamServerDiscovery settings = discovery();
    settings.maxCandidates = 2;
    EXPECT_EQ(runTask(ExamServer::find(signingKey(), settings)).size(), 2);
    int hellos = 0;
    for (const auto& server : servers_) hellos += server->hellosReceived();
    EXPECT_EQ(hellos, 2);
}

TEST_F(Discovery, NearbyDropsWhatDoesNotVerifyInTimeAndNeverFails) {
    add(2, 1).setHelloFault(FakeExamServer::HelloFault::WrongSignature);
    add(3, 2).setHelloDelayMs(1500);
    add(4, 3);
    ExamServerDiscovery settings = discovery();
    settings.nearbyCheckTimeoutMs = 400;
    EXPECT_EQ(idsOf(runTask(ExamServer::nearby(signingKey(), settings))), (QList<qint64>{3}));

    // Nobody listening at all: an empty list, not a failure.
    const ExamServerDiscovery nobody = loopbackDiscovery(freeUdpPort(), {loopback(9)});
    EXPECT_TRUE(runTask(ExamServer::nearby(signingKey(), nobody)).isEmpty());
}

TEST_F(Discovery, IgnoresAnswersThatAreNotTheProtocols) {
    // A stray program on the discovery port answering nonsense.
    QUdpSocket stray;
    ASSERT_TRUE(stray.bind(loopback(6), port_));
    QObject::connect(&stray, &QUdpSocket::readyRead, &stray, [&stray] {
        while (stray.hasPendingDatagrams()) {
            const auto probe = stray.receiveDatagram();
            stray.writeDatagram(probe.makeReply("{\"qb\": \"exam-server\", \"port\": 70000}"));
            stray.writeDatagram(probe.makeReply("not json"));
        }
    });
    targets_.append(loopback(6));
    add(2, 1);
    EXPECT_EQ(idsOf(runTask(ExamServer::find(signingKey(), discovery()))), (QList<qint64>{1}));
}

TEST_F(Discovery, ScansTheInjectedNetworkWhenNothingAnswersTheProbe) {
    FakeExamServer& server = add(3, 9);
    server.setResponderSilent(true);
    FakeHttpServer web; // a web server that is not an exam server, on a scanned port
    ASSERT_TRUE(web.listen());
    ExamServerDiscovery settings = discovery();
    settings.interfaces = QList<QHostAddress>{loopback(1)};
    settings.scanPorts = {server.port(), web.port(), closedPort()};

    const QList<ExamServer> found = runTask(ExamServer::find(signingKey(), settings));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url(), server.url());
    EXPECT_EQ(found[0].serverId(), 9);
    EXPECT_EQ(server.probesReceived(), 1);

    // nearby never scans.
    EXPECT_TRUE(runTask(ExamServer::nearby(signingKey(), settings)).isEmpty());
}

TEST_F(Discovery, DoesNotScanWhenAServerAnsweredTheProbe) {
    add(2, 1).setHelloFault(FakeExamServer::HelloFault::NoCertificate);
    auto hidden = startedServer(3, 2); // reachable only by the scan
    ExamServerDiscovery settings = discovery();
    settings.interfaces = QList<QHostAddress>{loopback(1)};
    settings.scanPorts = {hidden->port()};

    EXPECT_TRUE(runTask(ExamServer::find(signingKey(), settings)).isEmpty());
    EXPECT_EQ(hidden->hellosReceived(), 0);
}

// A server that names an https port is linked on its https address when
// that checks out, and on its plain address when it does not.
TEST_F(Discovery, PrefersTheHttpsAddressAServerGives) {
    servers_.push_back(startedServer(1, 4));
    FakeExamServer& server = *servers_.back();
    ASSERT_TRUE(server.listenHttps());
    ASSERT_TRUE(server.startResponder(port_));
    targets_.append(loopback(1));

    // Its certificate is not trusted: the plain address.
    QList<ExamServer> found = runTask(ExamServer::find(signingKey(), discovery()));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url(), server.url());

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(server.httpsCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    found = runTask(ExamServer::find(signingKey(), discovery()));
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url(), *server.httpsUrl());
}
