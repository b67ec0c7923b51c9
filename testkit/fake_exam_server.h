#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/test_keys.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class QUdpSocket;

namespace qb::test {

// A school exam server for tests, on one loopback address (127.0.0.2 unless
// given; tests keep to 127.0.0.0/8):
//   - a discovery responder (UDP, on the port given to startResponder) that
//     answers {"qb": "find-exam-server", "v": 1} with {"qb": "exam-server",
//     "port": <HTTP port>} (and "https_port" once listenHttps() ran);
//   - the hello, GET "/api/exam-server/v1/hello?nonce=…", answered with
//     {"qb": "exam-server", "certificate", "signature"}: a certificate signed
//     by the service key of the test and the Ed25519 signature, by the
//     server's own key, of "quillbrook-exam-server-hello\n" + the nonce;
//     HelloFault switches it to a faulty or impostor answer;
//   - the school interface under "/api/app/v1": "/login" for the accounts
//     added (the reply carries "token", "exam_server": true and
//     "server_time"), and any route a test adds. Routes other than "/login"
//     and "/release"
//     require "Authorization: Bearer <token()>" and answer 401 otherwise.
class FakeExamServer : public QObject {
    Q_OBJECT

public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;
    using Handler = FakeHttpServer::Handler;

    enum class HelloFault {
        None,
        NoCertificate,      // "certificate": null
        NotCertified,       // a certificate signed by a key that is not the service's
        ForeignCertificate, // another server's genuine certificate, the nonce signed by this one
        WrongSignature,     // its own certificate with the signature of an earlier hello (a replay)
        NotExamServer,      // a 404 page, as any web server gives
    };

    explicit FakeExamServer(QHostAddress address = QHostAddress(QStringLiteral("127.0.0.2")),
                            const Ed25519Pair& serviceKey = serviceSigningKey(), QObject* parent = nullptr);
    ~FakeExamServer() override;

    // Serves HTTP on `port` of the address (0: a free one). Returns false if
    // it could not.
    bool listen(quint16 port = 0);
    // Also serves HTTPS on a free port, with a certificate for 127.0.0.1 that
    // no client trusts unless the test adds it; only on 127.0.0.1.
    bool listenHttps();
    // Starts the discovery responder on that UDP port of the address (0: a
    // free one). Returns false if it could not bind.
    bool startResponder(quint16 port = 0);
    // Also hears probes sent to 127.255.255.255 on the responder's port, as a
    // demo build sends them, and answers them from its own address. Call
    // after startResponder; false if it could not bind.
    bool answerLoopbackBroadcast();

    const QHostAddress& address() const { return address_; }
    quint16 port() const { return port_; }
    // "http://<address>:<port>"; "https://…" for the HTTPS listener, if any.
    QString url() const;
    std::optional<QString> httpsUrl() const;
    QSslCertificate httpsCertificate() const;
    quint16 responderPort() const;

    // ---- Identity -------------------------------------------------------
    // The certificate's fields; none leaves "school_name" or "name" out.
    void setIdentity(qint64 serverId, qint64 schoolId = 7,
                     std::optional<QString> schoolName = QStringLiteral("Greenfield College"),
                     std::optional<QString> name = QStringLiteral("Lab server"));
    qint64 serverId() const { return serverId_; }
    // The server's own key pair; a new one makes it another machine.
    const Ed25519Pair& key() const { return key_; }
    void setKey(Ed25519Pair key) { key_ = std::move(key); }
    // The certificate payload and token as the service signs them now.
    Json certificatePayload() const;
    QString certificate() const;

    // ---- Faults and timing --------------------------------------------
    void setHelloFault(HelloFault fault) { fault_ = fault; }
    void setHelloDelayMs(int ms) { helloDelayMs_ = ms; }
    // A silent responder receives probes and answers none.
    void setResponderSilent(bool silent) { responderSilent_ = silent; }
    void setAnswerDelayMs(int ms) { answerDelayMs_ = ms; }
    int probesReceived() const { return probes_; }
    int hellosReceived() const { return hellos_; }

    // ---- The school interface -------------------------------------------
    void route(QByteArray method, QString path, Reply reply);
    void route(QByteArray method, QString path, Handler handler);
    // The HTTP listener, for routes outside the API root (a mirrored file).
    FakeHttpServer& http() { return http_; }
    QString token() const { return token_; }
    void setToken(QString token) { token_ = std::move(token); }
    // "/login" with this login and password answers `reply` plus "token",
    // "exam_server": true and "server_time".
    void addAccount(QString login, QString password, Json reply);
    QDateTime now() const;
    void setNow(QDateTime now) { now_ = std::move(now); }

    // Every HTTP request, in arrival order (the hello's included).
    QList<Request> requests() const;
    void clearRequests();

    static QString apiPath(const QString& path) { return QStringLiteral("/api/app/v1") + path; }

private:
    Reply hello(const Request& request);
    Reply login(const Request& request);
    void installRoute(const QByteArray& method, const QString& path, Handler handler);
    // Answers the probes waiting on `from`, always through the responder, so
    // the answer comes from the server's own address.
    void answerProbes(QUdpSocket& from);

    QHostAddress address_;
    Ed25519Pair serviceKey_;
    Ed25519Pair key_;
    FakeHttpServer http_;
    std::unique_ptr<FakeHttpServer> https_;
    std::unique_ptr<QUdpSocket> responder_;
    std::unique_ptr<QUdpSocket> loopbackBroadcast_;
    QList<std::tuple<QByteArray, QString, Handler>> apiRoutes_;
    quint16 port_ = 0;

    qint64 serverId_ = 101;
    qint64 schoolId_ = 7;
    std::optional<QString> schoolName_ = QStringLiteral("Greenfield College");
    std::optional<QString> name_ = QStringLiteral("Lab server");

    HelloFault fault_ = HelloFault::None;
    int helloDelayMs_ = 0;
    bool responderSilent_ = false;
    int answerDelayMs_ = 0;
    int probes_ = 0;
    int hellos_ = 0;
    QString previousNonce_ = QStringLiteral("a-nonce-of-an-earlier-hello");

    QString token_ = QStringLiteral("exam-server-token");
    QHash<QString, std::pair<QString, Json>> accounts_;
    std::optional<QDateTime> now_;
};

} // namespace qb::test
