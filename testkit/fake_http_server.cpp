#include "testkit/fake_http_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QLocale>
#include <QPointer>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

namespace qb::test {
namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get: return "GET";
    case M::Put: return "PUT";
    case M::Delete: return "DELETE";
    case M::Post: return "POST";
    case M::Head: return "HEAD";
    case M::Options: return "OPTIONS";
    case M::Patch: return "PATCH";
    case M::Connect: return "CONNECT";
    case M::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 418: return "I'm a teapot";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

bool hasHeader(const FakeHttpServer::Headers& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// --- The TLS certificate -------------------------------------------------

struct PkeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct X509Free { void operator()(X509* p) const { X509_free(p); } };
struct BioFree { void operator()(BIO* p) const { BIO_free(p); } };
struct BnFree { void operator()(BIGNUM* p) const { BN_free(p); } };

[[noreturn]] void opensslFailed(const char* what) {
    throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) opensslFailed("an extension");
    const int added = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    if (!added) opensslFailed("adding an extension");
}

// A fresh P-256 key and a self-signed certificate for 127.0.0.1 and
// localhost, valid from a day ago for thirty days.
std::pair<QSslCertificate, QSslKey> makeSelfSignedCertificate() {
    std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_EC_gen("P-256"));
    if (!key) opensslFailed("key generation");

    std::unique_ptr<X509, X509Free> cert(X509_new());
    if (!cert || !X509_set_version(cert.get(), 2)) opensslFailed("X509_new");

    unsigned char serialBytes[16];
    if (RAND_bytes(serialBytes, sizeof serialBytes) != 1) opensslFailed("RAND_bytes");
    serialBytes[0] &= 0x7f; // a positive serial number
    std::unique_ptr<BIGNUM, BnFree> serial(BN_bin2bn(serialBytes, sizeof serialBytes, nullptr));
    if (!serial || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())))
        opensslFailed("the serial number");

    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600))
        opensslFailed("the validity");
    if (!X509_set_pubkey(cert.get(), key.get())) opensslFailed("X509_set_pubkey");

    X509_NAME* name = X509_get_subject_name(cert.get());
    const auto cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
    const auto org = reinterpret_cast<const unsigned char*>("Quillbrook test server");
    if (!X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, org, -1, -1, 0)
        || !X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0)
        || !X509_set_issuer_name(cert.get(), name))
        opensslFailed("the subject");

    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");

    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) opensslFailed("X509_sign");

    std::unique_ptr<BIO, BioFree> certBio(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioFree> keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || !PEM_write_bio_X509(certBio.get(), cert.get())
        || !PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        opensslFailed("PEM output");

    QSslCertificate certificate(bioBytes(certBio.get()), QSsl::Pem);
    QSslKey privateKey(bioBytes(keyBio.get()), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (certificate.isNull() || privateKey.isNull()) opensslFailed("reading the PEM back");
    return {certificate, privateKey};
}

} // namespace

// --- Reply and Request ---------------------------------------------------

FakeHttpServer::Reply FakeHttpServer::Reply::json(const qb::Json& body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    reply.withHeader("Content-Type", "application/json");
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::raw(QByteArray body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

FakeHttpServer::Reply& FakeHttpServer::Reply::withHeader(QByteArray name, QByteArray value) {
    headers.append(std::pair(std::move(name), std::move(value)));
    return *this;
}

QByteArray FakeHttpServer::Request::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// --- FakeHttpServer ------------------------------------------------------

FakeHttpServer::FakeHttpServer(QObject* parent) : QAbstractHttpServer(parent) {}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen(bool tls, quint16 port) {
    if (port_ != 0) return false;
    if (tls) {
        auto [certificate, key] = makeSelfSignedCertificate();
        certificate_ = certificate;
        sslSetup(certificate, key);
    }
    port_ = QAbstractHttpServer::listen(QHostAddress::LocalHost, port);
    tls_ = tls && port_ != 0;
    return port_ != 0;
}

QUrl FakeHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? "https" : "http").arg(port_));
}

void FakeHttpServer::route(QByteArray method, QString path, Reply reply) {
    route(std::move(method), std::move(path), Handler([reply](const Request&) { return reply; }));
}

void FakeHttpServer::route(QByteArray method, QString path, Handler handler) {
    routes_.setStanding(method, path, std::move(handler));
}

void FakeHttpServer::routeOnce(QByteArray method, QString path, Reply reply) {
    routes_.addOnce(method, path, std::move(reply));
}

bool FakeHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Request logged;
    logged.method = methodName(request.method());
    logged.path = request.url().path();
    logged.query = request.query();
    for (const auto& [key, value] : request.headers()) logged.headers.append(std::pair(key, value));
    logged.body = request.body();

    requests_.append(logged);
    emit requestReceived(logged);

    send(socket, logged, routes_.reply(logged, "FakeHttpServer"));
    return true;
}

void FakeHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // handleRequest() answers everything; this is only here because the base
    // class requires it.
    Request unknown;
    unknown.method = methodName(request.method());
    send(socket, unknown, Reply::json({{"error", "not_found"}}, 404));
}

void FakeHttpServer::Routes::setStanding(const QByteArray& method, const QString& path, Handler handler) {
    routes_[{method.toUpper(), path}].standing = std::move(handler);
}

void FakeHttpServer::Routes::addOnce(const QByteArray& method, const QString& path, Reply reply) {
    routes_[{method.toUpper(), path}].once.push_back(std::move(reply));
}

bool FakeHttpServer::Routes::has(const QByteArray& method, const QString& path) const {
    return routes_.count({method.toUpper(), path}) > 0;
}

FakeHttpServer::Reply FakeHttpServer::Routes::reply(const Request& request, const char* owner) {
    const auto found = routes_.find({request.method, request.path});
    if (found == routes_.end()) return Reply::json({{"error", "not_found"}}, 404);
    Route& route = found->second;
    if (!route.once.empty()) {
        Reply reply = std::move(route.once.front());
        route.once.pop_front();
        return reply;
    }
    if (!route.standing) return Reply::json({{"error", "not_found"}}, 404);
    // Copied, so a handler may re-route its own path while it runs.
    const Handler handler = route.standing;
    try {
        return handler(request);
    } catch (const std::exception& e) {
        qWarning("%s: handler for %s %s threw: %s", owner, request.method.constData(), qPrintable(request.path),
                 e.what());
        return Reply::json({{"error", "handler_failed"}, {"message", e.what()}}, 500);
    } catch (...) {
        return Reply::json({{"error", "handler_failed"}}, 500);
    }
}

// The reply is written straight onto the socket, not through a
// QHttpServerResponder: a responder keeps bare references into the
// connection, which the server frees when the client goes away, so one held
// through a delay crashes on a client that gave up. Sending always goes
// through the event loop, which also keeps a dropped connection from being
// torn down while the server is still inside its read handler.
void FakeHttpServer::send(QTcpSocket* socket, const Request& request, const Reply& reply) {
    QPointer<QTcpSocket> target(socket);
    const bool head = request.method == "HEAD";
    auto go = [target, reply, head] {
        if (!target || target->state() != QAbstractSocket::ConnectedState) return;
        if (reply.dropConnection) {
            target->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto& [key, value] : reply.headers) out += key + ": " + value + "\r\n";
        // A chunked body carries no length: the test encodes the chunks.
        if (!hasHeader(reply.headers, "Content-Length") && !hasHeader(reply.headers, "Transfer-Encoding"))
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "\r\n";
        if (!head) out += reply.cutAfterBytes >= 0 ? reply.body.left(reply.cutAfterBytes) : reply.body;
        target->write(out);
        if (reply.cutAfterBytes >= 0) target->disconnectFromHost();
    };
    if (reply.held) {
        QPointer<FakeHttpServer> self(this);
        const int delay = std::max(0, reply.delayMs);
        reply.held([self, delay, go] {
            if (self) QTimer::singleShot(delay, self.data(), go);
        });
        return;
    }
    QTimer::singleShot(std::max(0, reply.delayMs), this, go);
}

quint16 closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QByteArray httpDate(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

namespace {

// The two obsolete forms of an HTTP date, which older servers still send:
// RFC 850 ("Wednesday, 21-Oct-26 07:28:00 GMT") and asctime ("Wed Oct 21
// 07:28:00 2026", a day below 10 padded with a blank).
QByteArray rfc850Date(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("dddd, dd-MMM-yy HH:mm:ss 'GMT'")).toLatin1();
}
QByteArray asctimeDate(const QDateTime& time) {
    const QDateTime utc = time.toUTC();
    return (QLocale::c().toString(utc, QStringLiteral("ddd MMM ")) + QStringLiteral("%1").arg(utc.date().day(), 2)
            + QLocale::c().toString(utc, QStringLiteral(" HH:mm:ss yyyy")))
        .toLatin1();
}

} // namespace

QList<RetryAfterCase> retryAfterCases(const QDateTime& now, int usualMs) {
    return {
        {"seconds", "30", 30'000},
        {"seconds with leading zeros", "0000000120", 120'000},
        {"none at all", "0", 1000},
        {"thirty days", "2592000", 30 * 60'000},
        {"the largest 64-bit number", "9223372036854775807", 30 * 60'000},
        {"more digits than 64 bits hold", "99999999999999999999999999", 30 * 60'000},
        {"negative: no wait", "-5", usualMs},
        {"words: no wait", "soon", usualMs},
        {"an HTTP date", httpDate(now.addSecs(90)), 90'000},
        {"an HTTP date a day on", httpDate(now.addDays(1)), 30 * 60'000},
        {"an HTTP date gone by", httpDate(now.addSecs(-3600)), 1000},
        {"an RFC 850 date", rfc850Date(now.addSecs(90)), 90'000},
        {"an RFC 850 date of 2015, gone by", "Wednesday, 21-Oct-15 07:28:00 GMT", 1000},
        {"an asctime date", asctimeDate(now.addSecs(90)), 90'000},
        {"an asctime date gone by", "Wed Oct 21 07:28:00 2015", 1000},
    };
}

} // namespace qb::test
