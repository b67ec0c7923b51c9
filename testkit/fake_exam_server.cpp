#include "testkit/fake_exam_server.h"

#include "testkit/token_builder.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

namespace qb::test {
namespace {

constexpr char kHelloPath[] = "/api/exam-server/v1/hello";
constexpr char kHelloLabel[] = "quillbrook-exam-server-hello\n";

QString publicKeyText(const Ed25519Pair& pair) { return QString::fromLatin1(base64(pair.publicKey)); }

} // namespace

FakeExamServer::FakeExamServer(QHostAddress address, const Ed25519Pair& serviceKey, QObject* parent)
    : QObject(parent), address_(std::move(address)), serviceKey_(serviceKey), key_(newEd25519()) {
    const Handler helloHandler = [this](const Request& request) { return hello(request); };
    http_.route("GET", QString::fromLatin1(kHelloPath), helloHandler);
    installRoute("POST", QStringLiteral("/login"), [this](const Request& request) { return login(request); });
}

FakeExamServer::~FakeExamServer() = default;

bool FakeExamServer::listen(quint16 port) {
    if (port_ != 0) return false;
    // The base class's listen, so the server binds its own loopback address
    // rather than 127.0.0.1.
    port_ = http_.QAbstractHttpServer::listen(address_, port);
    return port_ != 0;
}

bool FakeExamServer::listenHttps() {
    if (https_ || address_ != QHostAddress(QHostAddress::LocalHost)) return false;
    auto https = std::make_unique<FakeHttpServer>();
    https->route("GET", QString::fromLatin1(kHelloPath), [this](const Request& request) { return hello(request); });
    if (!https->listen(true)) return false;
    // Every API route so far, on the new listener too.
    for (const auto& [method, path, handler] : apiRoutes_) https->route(method, path, handler);
    https_ = std::move(https);
    return true;
}

bool FakeExamServer::startResponder(quint16 port) {
    if (responder_) return false;
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(address_, port)) return false;
    connect(socket.get(), &QUdpSocket::readyRead, this, [this] { answerProbes(*responder_); });
    responder_ = std::move(socket);
    return true;
}

bool FakeExamServer::answerLoopbackBroadcast() {
    if (!responder_ || loopbackBroadcast_) return false;
    auto socket = std::make_unique<QUdpSocket>();
    // Shared, so several servers on one port all hear the broadcast.
    if (!socket->bind(QHostAddress(QStringLiteral("127.255.255.255")), responder_->localPort(),
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    connect(socket.get(), &QUdpSocket::readyRead, this, [this] { answerProbes(*loopbackBroadcast_); });
    loopbackBroadcast_ = std::move(socket);
    return true;
}

QString FakeExamServer::url() const {
    return QStringLiteral("http://") + address_.toString() + u':' + QString::number(port_);
}

std::optional<QString> FakeExamServer::httpsUrl() const {
    if (!https_) return std::nullopt;
    return QStringLiteral("https://127.0.0.1:") + QString::number(https_->port());
}

QSslCertificate FakeExamServer::httpsCertificate() const { return https_ ? https_->certificate() : QSslCertificate(); }

quint16 FakeExamServer::responderPort() const { return responder_ ? responder_->localPort() : 0; }

void FakeExamServer::setIdentity(qint64 serverId, qint64 schoolId, std::optional<QString> schoolName,
                                 std::optional<QString> name) {
    serverId_ = serverId;
    schoolId_ = schoolId;
    schoolName_ = std::move(schoolName);
    name_ = std::move(name);
}

Json FakeExamServer::certificatePayload() const {
    Json payload = {{"kind", "quillbrook-exam-server"}, {"server_id", serverId_}, {"school_id", schoolId_}};
    if (schoolName_) payload["school_name"] = *schoolName_;
    if (name_) payload["name"] = *name_;
    payload["public_key"] = publicKeyText(key_);
    return payload;
}

QString FakeExamServer::certificate() const { return signToken(certificatePayload(), serviceKey_); }

FakeExamServer::Reply FakeExamServer::hello(const Request& request) {
    ++hellos_;
    const QString nonce = request.query.queryItemValue(QStringLiteral("nonce"), QUrl::FullyDecoded);
    auto signatureOf = [this](const QString& signedNonce) {
        return QString::fromLatin1(base64(ed25519Sign(QByteArray(kHelloLabel) + signedNonce.toUtf8(), key_)));
    };

    Json answer = {{"qb", "exam-server"}, {"certificate", certificate()}, {"signature", signatureOf(nonce)}};
    switch (fault_) {
    case HelloFault::None: break;
    case HelloFault::NoCertificate: answer["certificate"] = nullptr; break;
    case HelloFault::NotCertified: answer["certificate"] = signToken(certificatePayload(), newEd25519()); break;
    case HelloFault::ForeignCertificate: {
        Json foreign = certificatePayload();
        foreign["public_key"] = publicKeyText(newEd25519());
        answer["certificate"] = signToken(foreign, serviceKey_);
        break;
    }
    case HelloFault::WrongSignature: answer["signature"] = signatureOf(previousNonce_); break;
    case HelloFault::NotExamServer: {
        Reply page = Reply::raw("<html><body>Not Found</body></html>", 404).withHeader("Content-Type", "text/html");
        page.delayMs = helloDelayMs_;
        return page;
    }
    }
    previousNonce_ = nonce;
    Reply reply = Reply::json(answer);
    reply.delayMs = helloDelayMs_;
    return reply;
}

void FakeExamServer::installRoute(const QByteArray& method, const QString& path, Handler handler) {
    const bool open = path == QLatin1String("/login") || path == QLatin1String("/release");
    Handler guarded = [this, open, handler = std::move(handler)](const Request& request) {
        if (!open && request.header("Authorization") != "Bearer " + token_.toUtf8())
            return Reply::json({{"error", "signed_out"}, {"message", "Sign in again."}}, 401);
        return handler(request);
    };
    http_.route(method, apiPath(path), guarded);
    if (https_) https_->route(method, apiPath(path), guarded);
    apiRoutes_.append({method, apiPath(path), guarded});
}

void FakeExamServer::route(QByteArray method, QString path, Reply reply) {
    installRoute(method, path, [reply](const Request&) { return reply; });
}

void FakeExamServer::route(QByteArray method, QString path, Handler handler) {
    installRoute(method, path, std::move(handler));
}

void FakeExamServer::addAccount(QString login, QString password, Json reply) {
    accounts_.insert(std::move(login), {std::move(password), std::move(reply)});
}

QDateTime FakeExamServer::now() const { return now_.value_or(QDateTime::currentDateTimeUtc()); }

FakeExamServer::Reply FakeExamServer::login(const Request& request) {
    Json body;
    try {
        body = parseJson(request.body);
    } catch (const JsonError&) {
        return Reply::json({{"error", "bad_request"}, {"message", "The sign-in could not be read."}}, 400);
    }
    const auto text = [&body](const char* key) {
        return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<QString>() : QString();
    };
    const auto account = accounts_.constFind(text("login"));
    if (account == accounts_.constEnd() || account->first != text("password"))
        return Reply::json({{"error", "bad_login"}, {"message", "That login or password is not right."}}, 401);
    Json reply = account->second.is_object() ? account->second : Json::object();
    reply["token"] = token_;
    reply["exam_server"] = true;
    reply["server_time"] = isoUtc(now());
    return Reply::json(reply);
}

QList<FakeExamServer::Request> FakeExamServer::requests() const {
    QList<Request> all = http_.requests();
    if (https_) all += https_->requests();
    return all;
}

void FakeExamServer::clearRequests() {
    http_.clearRequests();
    if (https_) https_->clearRequests();
}

void FakeExamServer::answerProbes(QUdpSocket& from) {
    while (from.hasPendingDatagrams()) {
        const QNetworkDatagram probe = from.receiveDatagram();
        Json asked;
        try {
            asked = parseJson(probe.data());
        } catch (const JsonError&) {
            continue;
        }
        if (!asked.is_object() || asked.value("qb", Json()) != "find-exam-server" || asked.value("v", Json()) != 1)
            continue;
        ++probes_;
        if (responderSilent_) continue;
        Json answer = {{"qb", "exam-server"}, {"port", port_}};
        if (https_) answer["https_port"] = https_->port();
        const QByteArray bytes = dumpJson(answer);
        const QHostAddress to = probe.senderAddress();
        const quint16 toPort = quint16(probe.senderPort());
        QPointer<QUdpSocket> socket(responder_.get());
        QTimer::singleShot(std::max(0, answerDelayMs_), this, [socket, bytes, to, toPort] {
            if (socket) socket->writeDatagram(bytes, to, toPort);
        });
    }
}

} // namespace qb::test
