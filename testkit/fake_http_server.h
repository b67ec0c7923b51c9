#pragma once

#include "quillbrook/core/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <map>
#include <utility>

class QTcpSocket;

namespace qb::test {

// An HTTP server on 127.0.0.1 for tests: replies are scripted per route,
// every request is logged, and replies can be delayed or the connection
// dropped, so clients' time-outs and failure paths run against real sockets.
// listen(true) serves HTTPS with a certificate made for this server alone.
class FakeHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        QByteArray body;
        Headers headers;
        // Sent this much later; the server keeps serving other requests meanwhile.
        int delayMs = 0;
        // Close the connection (after the delay) without answering at all.
        bool dropConnection = false;
        // Send the head (with the whole body's length) and only this many
        // bytes of the body, then close the connection: a download cut off.
        int cutAfterBytes = -1;
        // When set, the reply waits until the test sends it: `held` gets the
        // function that sends it (after the delay), to call when the test
        // wants the reply to arrive; never called, it never arrives.
        std::function<void(std::function<void()> send)> held;

        // The body as compact JSON with "Content-Type: application/json".
        static Reply json(const qb::Json& body, int status = 200);
        // A body sent as it stands, with no Content-Type unless one is added.
        static Reply raw(QByteArray body, int status = 200);
        Reply& withHeader(QByteArray name, QByteArray value);
    };

    struct Request {
        QByteArray method; // upper case: "GET", "POST", ...
        QString path;      // without the query
        QUrlQuery query;
        Headers headers;   // as received, in order
        QByteArray body;

        // The first header of that name, compared case-insensitively; empty if absent.
        QByteArray header(QByteArrayView name) const;
    };

    using Handler = std::function<Reply(const Request&)>;

    // Scripted replies per method and path: replies queued with addOnce are
    // served first, in order, then the standing handler; anything else is 404
    // {"error":"not_found"}, and a handler that throws answers 500.
    class Routes {
    public:
        void setStanding(const QByteArray& method, const QString& path, Handler handler);
        void addOnce(const QByteArray& method, const QString& path, Reply reply);
        bool has(const QByteArray& method, const QString& path) const;
        // `owner` names the fake in the log when a handler throws.
        Reply reply(const Request& request, const char* owner);

    private:
        struct Route {
            std::deque<Reply> once;
            Handler standing;
        };
        std::map<std::pair<QByteArray, QString>, Route> routes_;
    };

    explicit FakeHttpServer(QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // Listens on 127.0.0.1 on `port` (0: a free one). Returns false if it could not.
    bool listen(bool tls = false, quint16 port = 0);
    quint16 port() const { return port_; }
    bool isTls() const { return tls_; }
    // "http://127.0.0.1:<port>" or "https://...", without a trailing slash.
    QUrl baseUrl() const;
    // The self-signed certificate served under TLS (null before listen(true)).
    QSslCertificate certificate() const { return certificate_; }

    // The same reply every time (replaces any earlier standing reply).
    void route(QByteArray method, QString path, Reply reply);
    // A reply computed per request. A handler that throws answers 500.
    void route(QByteArray method, QString path, Handler handler);
    // Replies served once each, in order, before the standing one.
    void routeOnce(QByteArray method, QString path, Reply reply);

    // Every request received, in arrival order.
    QList<Request> requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

signals:
    void requestReceived(const qb::test::FakeHttpServer::Request& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void send(QTcpSocket* socket, const Request& request, const Reply& reply);

    Routes routes_;
    QList<Request> requests_;
    QSslCertificate certificate_;
    quint16 port_ = 0;
    bool tls_ = false;
};

// A loopback port where nothing listens, for clients' connection failures.
quint16 closedPort();

// `time` as an HTTP date in the form servers send (IMF-fixdate):
// "Wed, 21 Oct 2026 07:28:00 GMT".
QByteArray httpDate(const QDateTime& time);

// A "Retry-After" as servers send it, and the wait a client takes from it
// at `now`: whole seconds of any size or an HTTP date in any of its three
// forms, held within a second and half an hour; `usualMs` where the value
// reads as no wait at all.
struct RetryAfterCase {
    const char* name;
    QByteArray header;
    int waitMs;
};
QList<RetryAfterCase> retryAfterCases(const QDateTime& now, int usualMs);

} // namespace qb::test
