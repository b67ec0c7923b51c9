#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/test_keys.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace qb::test {

// One part of a multipart/form-data body, as the fake read it.
struct FormPart {
    QByteArray name;
    std::optional<QString> fileName; // none for a text field
    QByteArray contentType;          // empty when the part named none
    QByteArray body;
};

// Reads a multipart/form-data request strictly: the boundary from its
// Content-Type, CRLF line ends, a Content-Disposition with a name on every
// part, and a closing boundary. Anything else gives none, so a malformed
// body fails the test that reads it.
std::optional<QList<FormPart>> parseMultipart(const FakeHttpServer::Request& request);

// The online service for tests, on 127.0.0.1 over plain HTTP or over TLS
// with a certificate no client trusts. Routes are given under the API root
// ("/login" means "/api/app/v1/login"); replies are scripted per route as on
// FakeHttpServer (status, body, delay, dropped connection). Every API request
// is logged, also those that arrived sealed through "/api/app/v1/channel",
// which the fake opens with the X25519 form of its signing key, answers from
// its own routes and boxes back with a signed clock, the way the service
// does (see qb::SealedChannel for the wire form).
//
// API routes other than "/login", "/release" and "/channel" require
// "Authorization: Bearer <token()>" while requireToken() holds (the default)
// and answer 401 {"error": "signed_out"} otherwise.
//
// Routes served out of the box (tests may replace any of them):
//   POST /login               accounts added with addAccount; 401 otherwise
//   POST /sync                every sitting accepted, progress, server_time
//   POST /subjects/hidden     progress with "hidden_subject_ids", server_time
//   POST /exam-target         progress and server_time (422 without both keys)
//   GET  /knowledge/books     {"books": []}
//   GET  /knowledge/videos    {"videos": []}
//   POST /school/materials/upload-ticket
//                             a direct ticket to "/storage/<n>" on this server,
//                             whose PUT stores the bytes (storedObject())
class FakeService : public QObject {
    Q_OBJECT

public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;
    using Handler = FakeHttpServer::Handler;

    // An API request as the service's routes saw it.
    struct Logged : Request {
        bool sealed = false; // arrived through the channel
    };

    // How the channel answers; every mode but Normal is a fault a client must
    // refuse (or, for the clock modes, must not take the time from).
    enum class ChannelMode {
        Normal,
        TamperedBox,        // one bit of the box flipped
        Unsealed,           // the inner answer sent in the clear
        ReplayPrevious,     // the previous channel answer sent again
        ForeignKey,         // boxed with a key that is not the service's
        UnsignedClock,      // the clock without a signature
        ForgedClock,        // the clock signed by another key
    };

    explicit FakeService(const Ed25519Pair& signingKey = serviceSigningKey(), QObject* parent = nullptr);
    ~FakeService() override;

    // Listens on 127.0.0.1 on `port`, a free one when 0 (TLS with an
    // untrusted certificate when asked). Returns false if it could not.
    bool listen(bool tls = false, quint16 port = 0);
    // "http(s)://127.0.0.1:<port>": what ApiClient is made with.
    QUrl baseUrl() const { return http_.baseUrl(); }
    quint16 port() const { return http_.port(); }
    FakeHttpServer& http() { return http_; }

    const Ed25519Pair& signingKey() const { return signingKey_; }

    // ---- Routes under the API root -----------------------------------------
    void route(QByteArray method, QString path, Reply reply);
    void route(QByteArray method, QString path, Handler handler);
    void routeOnce(QByteArray method, QString path, Reply reply);
    // A page of the service's web site, outside the API root: served at
    // `path` as it stands, to anyone, and not logged (a browser or the web
    // view asks for it without the app's token).
    void routeSite(QByteArray method, QString path, Handler handler);

    // API requests in arrival order (plain and sealed).
    QList<Logged> requests() const { return log_; }
    // The last API request to this method and path (under the root); throws
    // when there was none.
    Logged lastRequest(QByteArray method, QString path) const;
    void clearRequests() { log_.clear(); }

    // ---- Sign-in ------------------------------------------------------------
    QString token() const { return token_; }
    void setToken(QString token) { token_ = std::move(token); }
    // Further bearer tokens taken besides token(), one per session, as a
    // service with many signed-in devices has.
    void acceptToken(QString token) { extraTokens_.insert(std::move(token)); }
    bool requireToken() const { return requireToken_; }
    void setRequireToken(bool on) { requireToken_ = on; }
    // "/login" with this login and password answers `reply` with "token"
    // set to token().
    void addAccount(QString login, QString password, Json reply);
    // A student's sign-in reply: "token", "account", "student",
    // "exam_server" false, "server_time" and "progress".
    Json studentLoginReply() const;

    // ---- Data the built-in routes use ----------------------------------------
    Json progress() const { return progress_; }
    void setProgress(Json progress) { progress_ = std::move(progress); }
    // The service's time in its replies and in the channel's clock.
    QDateTime now() const;
    void setNow(QDateTime now) { now_ = std::move(now); }
    // Bytes PUT to a storage address handed out by upload-ticket, by key.
    std::optional<QByteArray> storedObject(const QString& key) const;
    // The storage PUT that stored that key (its headers), or none.
    std::optional<Request> storagePut(const QString& key) const {
        const auto found = storagePuts_.constFind(key);
        return found == storagePuts_.constEnd() ? std::nullopt : std::optional<Request>(*found);
    }

    // ---- The channel ------------------------------------------------------
    ChannelMode channelMode() const { return channelMode_; }
    void setChannelMode(ChannelMode mode) { channelMode_ = mode; }
    // How many requests arrived through the channel.
    int sealedCount() const { return sealedCount_; }

    static QString apiPath(const QString& path) { return QStringLiteral("/api/app/v1") + path; }

private:
    void addRoute(const QByteArray& method, const QString& path);
    Reply dispatch(const Request& request, bool sealed);
    Reply channel(const Request& outer);
    void installDefaults();

    FakeHttpServer http_;
    Ed25519Pair signingKey_;
    QByteArray boxSecret_; // the signing key's X25519 form
    FakeHttpServer::Routes routes_;
    QList<Logged> log_;
    QString token_ = QStringLiteral("test-token");
    bool requireToken_ = true;
    QSet<QString> extraTokens_;
    QHash<QString, std::pair<QString, Json>> accounts_;
    Json progress_;
    std::optional<QDateTime> now_;
    QHash<QString, QByteArray> stored_;
    QHash<QString, Request> storagePuts_;
    int storageCounter_ = 0;
    ChannelMode channelMode_ = ChannelMode::Normal;
    std::optional<QByteArray> previousChannelAnswer_;
    int sealedCount_ = 0;
};

} // namespace qb::test
