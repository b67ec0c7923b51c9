#pragma once

#include "quillbrook/core/api/api_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

class Clock;

// Carries requests to the online service end to end sealed, for networks
// where TLS to the service cannot be verified (a filtering proxy, a wrong
// computer clock). One per process, shared by every ApiClient; it holds the
// clock offset learnt from the service and, per host, until when requests go
// sealed.
//
// Wire form. POST <origin>/api/app/v1/channel through a client that accepts
// the host's certificate (the payload is boxed, the connection is not
// trusted), with
//   {"v": 1, "key": base64 ephemeral X25519 public key,
//    "nonce": base64 24 bytes, "box": base64 crypto_box(inner)}
// boxed with the ephemeral secret key to the X25519 form of the service's
// signing key, where inner is
//   {"method", "path" (with its query), "headers" {name: value},
//    "body" (base64), "request_nonce" (base64 of 16 random bytes)}.
// The service answers 200 {"nonce", "box"}, a box with a fresh nonce between
// the same two keys, holding
//   {"status", "headers" {name: value}, "body" (base64),
//    "request_nonce" (the request's, echoed),
//    "clock": {"now" (ISO-8601), "signature" (base64)}}.
// Only the service's static key and this request's ephemeral key open or
// make that box, and the echoed nonce ties it to this request: a reply that
// is not boxed, does not open, or belongs to another request is refused as
// OfflineException, never taken. The clock's signature is Ed25519 by the
// signing key over "quillbrook-clock" "\n" request_nonce "\n" now; only a
// valid one moves the clock offset, so an old or forged time is ignored.
class SealedChannel {
public:
    // How long a host stays sealed after a TLS handshake failure; after that
    // it is tried in the clear again.
    static constexpr qint64 kSealingWindowMs = 10 * 60 * 1000;

    // `signingPublicKey` is the service's 32-byte Ed25519 key (a key that is
    // not a valid point throws QbCryptoException). `clock` gives the sealing
    // window its time and the offset its local reading; it must outlive this.
    explicit SealedChannel(QByteArray signingPublicKey);
    SealedChannel(QByteArray signingPublicKey, const Clock& clock);
    ~SealedChannel();
    SealedChannel(const SealedChannel&) = delete;
    SealedChannel& operator=(const SealedChannel&) = delete;

    const QByteArray& signingKey() const { return signingKey_; }
    // The signing key's X25519 form: what requests are boxed to.
    const QByteArray& boxKey() const { return boxKey_; }

    // A new HTTP client that accepts a server certificate failing
    // verification only when the connection's host equals `host` (compared
    // without case); every other host is verified as usual. Only for content
    // that is checked by signature or digest, never for JSON calls or sign-in.
    static std::unique_ptr<QNetworkAccessManager> relaxedFor(const QString& host);

    // Whether requests to `host` go sealed now.
    bool isSealing(const QString& host) const;
    // Seals `host` for the next kSealingWindowMs.
    void startSealing(const QString& host);

    // The service's time minus this computer's, in milliseconds, from the
    // last verified clock reply; none before one arrived. Kept per process.
    std::optional<qint64> clockOffsetMs() const { return clockOffsetMs_; }

    struct Request {
        QByteArray method;
        QByteArray path; // encoded, with its query: "/api/app/v1/sync?x=1"
        HttpHeaders headers;
        QByteArray body;
        // The most bytes the inner answer's body may have; the sealed reply
        // is refused unread past what such a body takes boxed.
        qint64 maxBodyBytes = 16 * 1024 * 1024;
        // Never sent again by Qt after a dropped connection (HttpCall::sendOnce).
        bool sendOnce = false;
    };

    // Sends `request` sealed to the service at `origin` (scheme, host and
    // port) and returns the service's answer to it, whatever its status. Any
    // failure of the channel itself (no connection, the deadline, a reply
    // that is not boxed, does not open or is not this request's) throws
    // OfflineException.
    QCoro::Task<RawReply> send(QUrl origin, Request request, int timeoutMs);

    // What one request needs to open its answer: the two keys as they were
    // when it was sent, its ephemeral X25519 secret, its box's nonce and the
    // request nonce the answer must echo.
    struct Exchange {
        QByteArray boxKey;
        QByteArray signingKey;
        QByteArray ephemeral;
        QByteArray nonce;
        QByteArray requestNonce;
    };
    struct OpenedReply {
        RawReply reply;
        // The service's time minus `receivedAt`, when the answer carried a
        // clock with a valid signature.
        std::optional<qint64> clockOffsetMs;
    };
    // Opens the body of the service's 200 answer to one sealed request.
    // Anything that is not boxed, does not open or is not this request's
    // throws OfflineException.
    static OpenedReply openReply(QByteArrayView body, const Exchange& exchange, const QDateTime& receivedAt);

private:
    std::shared_ptr<QNetworkAccessManager> relaxedClient(const QString& host);

    QByteArray signingKey_;
    QByteArray boxKey_;
    const Clock& clock_;
    QHash<QString, qint64> sealedUntil_; // host -> monotonic ms
    std::map<QString, std::shared_ptr<QNetworkAccessManager>> relaxed_;
    std::optional<qint64> clockOffsetMs_;
};

} // namespace qb
