// Finding exam servers: the probe on the local network, and the scan of the
// local /24 networks when nothing answers it.

#include "quillbrook/core/examserver/exam_server.h"

#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QHash>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <list>

namespace qb {
namespace {

// An address that answered, as the check is to try it. A server that also
// names an https port is tried there first.
struct Candidate {
    QString httpUrl;
    std::optional<QString> httpsUrl;
};

struct BroadcastResult {
    bool answered = false;
    QList<ExamServer> servers;
};

std::optional<quint16> portMember(const Json& answer, const char* key) {
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
    const qint64 port = it->get<qint64>();
    if (port < 1 || port > 65535) return std::nullopt;
    return quint16(port);
}

// The IPv4 text of an address (an IPv4-mapped IPv6 address included), or
// none for anything else.
std::optional<QString> ipv4Text(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 value = address.toIPv4Address(&isV4);
    if (!isV4) return std::nullopt;
    return QHostAddress(value).toString();
}

// {"qb": "exam-server", "port": p[, "https_port": q]} from `sender`.
std::optional<Candidate> readAnswer(const QByteArray& datagram, const QHostAddress& sender) {
    const std::optional<QString> ip = ipv4Text(sender);
    if (!ip) return std::nullopt;
    Json answer;
    try {
        answer = parseJson(datagram);
    } catch (const JsonError&) {
        return std::nullopt;
    }
    if (!answer.is_object()) return std::nullopt;
    const auto qbField = answer.find("qb");
    if (qbField == answer.end() || !qbField->is_string() || qbField->get<QString>() != QLatin1String("exam-server"))
        return std::nullopt;
    const std::optional<quint16> port = portMember(answer, "port");
    if (!port) return std::nullopt;
    Candidate candidate;
    candidate.httpUrl = QStringLiteral("http://") + *ip + u':' + QString::number(*port);
    if (const std::optional<quint16> httpsPort = portMember(answer, "https_port"))
        candidate.httpsUrl = QStringLiteral("https://") + *ip + u':' + QString::number(*httpsPort);
    return candidate;
}

// Whether the gate lets the search send to that host and port.
bool passes(const ExamServerDiscovery::Gate& gate, const QHostAddress& host, quint16 port,
            ExamServerDiscovery::Step step) {
    return !gate || gate(host, port, step);
}

bool passesCheck(const ExamServerDiscovery::Gate& gate, const QString& url) {
    if (!gate) return true;
    const QUrl parsed(url);
    return gate(QHostAddress(parsed.host()), quint16(parsed.port()), ExamServerDiscovery::Step::Check);
}

// The candidate's server, or none when no address of it passes the check.
QCoro::Task<std::optional<ExamServer>> checkCandidate(Candidate candidate, QByteArray signingKey, int timeoutMs,
                                                      std::shared_ptr<QNetworkAccessManager> http,
                                                      ExamServerDiscovery::Gate gate) {
    if (candidate.httpsUrl && passesCheck(gate, *candidate.httpsUrl)) {
        try {
            auto checking = ExamServer::check(*candidate.httpsUrl, signingKey, timeoutMs, http);
            co_return co_await std::move(checking);
        } catch (const ExamServerException&) {
            // Falls back to the plain address below.
        }
    }
    if (!passesCheck(gate, candidate.httpUrl)) co_return std::nullopt;
    try {
        auto checking = ExamServer::check(candidate.httpUrl, signingKey, timeoutMs, http);
        co_return co_await std::move(checking);
    } catch (const ExamServerException&) {
        co_return std::nullopt;
    }
}

using CheckList = std::list<QCoro::Task<std::optional<ExamServer>>>;

// Awaits the checks in the order they were started and keeps each server
// that passed, once per address.
QCoro::Task<QList<ExamServer>> collect(CheckList& checks) {
    QList<ExamServer> servers;
    QSet<QString> addresses;
    for (auto& check : checks) {
        std::optional<ExamServer> server = co_await std::move(check);
        if (!server || addresses.contains(server->url())) continue;
        addresses.insert(server->url());
        servers.append(std::move(*server));
    }
    co_return servers;
}

// Sends the probe and checks every address that answers within the wait,
// each check starting as its answer arrives.
QCoro::Task<BroadcastResult> askByBroadcast(QByteArray signingKey, ExamServerDiscovery discovery, int checkTimeoutMs) {
    BroadcastResult result;
    QUdpSocket socket;
    if (!socket.bind(discovery.bindAddress, 0)) co_return result;

    auto http = std::make_shared<QNetworkAccessManager>();
    CheckList checks;
    QSet<QString> seen;
    auto readAnswers = [&] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            const std::optional<Candidate> candidate = readAnswer(datagram.data(), datagram.senderAddress());
            if (!candidate) continue;
            result.answered = true;
            if (seen.contains(candidate->httpUrl) || seen.size() >= discovery.maxCandidates) continue;
            seen.insert(candidate->httpUrl);
            checks.push_back(checkCandidate(*candidate, signingKey, checkTimeoutMs, http, discovery.gate));
        }
    };
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, readAnswers);

    const QByteArray probe = dumpJson(Json{{"qb", "find-exam-server"}, {"v", 1}});
    for (const QHostAddress& target : discovery.broadcastTargets)
        if (passes(discovery.gate, target, discovery.port, ExamServerDiscovery::Step::Probe))
            socket.writeDatagram(probe, target, discovery.port);

    co_await QCoro::sleepFor(std::chrono::milliseconds(std::max(0, discovery.answerWaitMs)));
    readAnswers();
    socket.disconnect();
    socket.close();

    auto collecting = collect(checks);
    result.servers = co_await std::move(collecting);
    co_return result;
}

// The computer's own IPv4 addresses, loopback left out.
QList<QHostAddress> ownAddresses() {
    QList<QHostAddress> addresses;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) addresses.append(entry.ip());
    }
    return addresses;
}

struct ScanTarget {
    QHostAddress host;
    quint16 port = 0;
};

struct ScanState {
    QList<ScanTarget> targets;
    qsizetype next = 0;
    CheckList checks;
    QByteArray signingKey;
    int connectTimeoutMs = 800;
    int checkTimeoutMs = 6000;
    std::shared_ptr<QNetworkAccessManager> http;
    ExamServerDiscovery::Gate gate;
    int maxCandidates = 64;
};

// Whether something accepts a connection at the target within the time-out.
QCoro::Task<bool> accepts(ScanTarget target, int timeoutMs) {
    QTcpSocket socket;
    QTimer settled;
    settled.setSingleShot(true);
    QObject::connect(&socket, &QAbstractSocket::connected, &settled, [&settled] { settled.start(0); });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &settled, [&settled] { settled.start(0); });
    settled.start(std::max(0, timeoutMs));
    socket.connectToHost(target.host, target.port);
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
        co_await qCoro(settled).waitForTimeout();
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    co_return connected;
}

// One of the scan's parallel workers: takes targets until none is left and
// starts a check of each that accepts a connection.
QCoro::Task<void> scanWorker(std::shared_ptr<ScanState> state) {
    while (state->next < state->targets.size() && qsizetype(state->checks.size()) < state->maxCandidates) {
        const ScanTarget target = state->targets.at(state->next++);
        if (!passes(state->gate, target.host, target.port, ExamServerDiscovery::Step::Connect)) continue;
        auto trying = accepts(target, state->connectTimeoutMs);
        if (!co_await std::move(trying)) continue;
        Candidate candidate;
        candidate.httpUrl = QStringLiteral("http://") + target.host.toString() + u':' + QString::number(target.port);
        state->checks.push_back(
            checkCandidate(candidate, state->signingKey, state->checkTimeoutMs, state->http, state->gate));
    }
}

QCoro::Task<QList<ExamServer>> scan(QByteArray signingKey, ExamServerDiscovery discovery) {
    auto state = std::make_shared<ScanState>();
    state->signingKey = signingKey;
    state->connectTimeoutMs = discovery.connectTimeoutMs;
    state->checkTimeoutMs = discovery.findCheckTimeoutMs;
    state->http = std::make_shared<QNetworkAccessManager>();
    state->gate = discovery.gate;
    state->maxCandidates = discovery.maxCandidates;

    const QList<QHostAddress> bases = discovery.interfaces ? *discovery.interfaces : ownAddresses();
    QSet<quint32> networks;
    const int first = std::max(0, discovery.scanFirstHost);
    const int last = std::min(255, discovery.scanLastHost);
    for (const QHostAddress& base : bases) {
        bool isV4 = false;
        const quint32 network = base.toIPv4Address(&isV4) & 0xFFFFFF00u;
        if (!isV4 || networks.contains(network)) continue;
        networks.insert(network);
        for (int host = first; host <= last; ++host)
            for (quint16 port : discovery.scanPorts)
                state->targets.append(ScanTarget{QHostAddress(network | quint32(host)), port});
    }

    std::list<QCoro::Task<void>> workers;
    const qsizetype count = std::min<qsizetype>(std::max(1, discovery.scanConnections), state->targets.size());
    for (qsizetype i = 0; i < count; ++i) workers.push_back(scanWorker(state));
    for (auto& worker : workers) co_await std::move(worker);

    auto collecting = collect(state->checks);
    co_return co_await std::move(collecting);
}

} // namespace

FoundServers FoundServers::sortOut(const QList<ExamServer>& answers) {
    // The hosts each id answered from; the same host on http and https is
    // one computer.
    QHash<qint64, QSet<QString>> hosts;
    for (const ExamServer& server : answers) hosts[server.serverId()].insert(QUrl(server.url()).host());
    FoundServers sorted;
    QSet<qint64> taken;
    for (const ExamServer& server : answers) {
        if (taken.contains(server.serverId())) continue;
        taken.insert(server.serverId());
        if (hosts.value(server.serverId()).size() > 1) sorted.conflicts.append(server);
        else sorted.servers.append(server);
    }
    return sorted;
}

QString FoundServers::conflictText(const QString& schoolName) {
    return QStringLiteral("Two computers answer as the exam server of %1. Ask your school which address is right, "
                          "then type it.")
        .arg(schoolName);
}

ExamServerDiscovery ExamServerDiscovery::onThisComputer() {
    ExamServerDiscovery discovery;
    discovery.broadcastTargets = {QHostAddress(QStringLiteral("127.255.255.255"))};
    discovery.bindAddress = QHostAddress(QHostAddress::LocalHost);
    discovery.interfaces = QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
    return discovery;
}

ExamServerDiscovery ExamServerDiscovery::forBuild(bool demoBuild) {
    return demoBuild ? onThisComputer() : ExamServerDiscovery{};
}

QCoro::Task<QList<ExamServer>> ExamServer::find(QByteArray signingKey, ExamServerDiscovery discovery) {
    try {
        auto asking = askByBroadcast(signingKey, discovery, discovery.findCheckTimeoutMs);
        BroadcastResult broadcast = co_await std::move(asking);
        if (broadcast.answered) co_return broadcast.servers;
        auto scanning = scan(signingKey, discovery);
        co_return co_await std::move(scanning);
    } catch (const QbException&) {
        co_return QList<ExamServer>{};
    }
}

QCoro::Task<QList<ExamServer>> ExamServer::nearby(QByteArray signingKey, ExamServerDiscovery discovery) {
    try {
        auto asking = askByBroadcast(signingKey, discovery, discovery.nearbyCheckTimeoutMs);
        BroadcastResult broadcast = co_await std::move(asking);
        co_return broadcast.servers;
    } catch (const QbException&) {
        co_return QList<ExamServer>{};
    }
}

} // namespace qb
