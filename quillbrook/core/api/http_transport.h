#pragma once

#include "quillbrook/core/api/api_types.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace qb {

// One HTTP exchange over QtNetwork, with a deadline for the whole exchange
// (not just for silence). Used by ApiClient and SealedChannel; callers decide
// what the outcome means.
struct HttpCall {
    QByteArray method; // "GET", "POST", ...
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    bool hasBody = false;
    int timeoutMs = 30000;
    // Redirects are followed only to the same scheme, host and port, so a
    // bearer token is never handed to another origin; a request that carries
    // none may follow a redirect anywhere that is not less safe.
    bool anyOriginRedirects = false;
    // Called with bytes received and the total (-1 while unknown).
    std::function<void(qint64 received, qint64 total)> progress;
    // Called once, when the whole body has been handed to the network (not
    // when it arrived), so the caller may use the wait for the reply. Not
    // called for a call without a body, nor when it fails before then.
    std::function<void()> sent;
    // The most body bytes taken. A Content-Length above it refuses the reply
    // before its body is read, and so does the first byte past it.
    qint64 maxBodyBytes = kMaxJsonBody;
    // When set, the body is written to this file as it arrives (the file is
    // created or truncated) instead of being held in memory; the outcome's
    // body is then empty. The file is removed when the exchange fails.
    QString saveTo;
    // A request that must go at most once (a sign-in, whose body holds the
    // password): Qt does not send it again by itself after a dropped
    // connection, and the exchange ends unreachable instead. Whether to try
    // again is the caller's to decide.
    bool sendOnce = false;

    static constexpr qint64 kMaxJsonBody = 16 * 1024 * 1024;
};

struct HttpOutcome {
    enum class Kind {
        Answered,   // an HTTP status arrived with a whole body
        TlsFailure, // the TLS handshake failed (e.g. the certificate did not verify)
        Unreachable, // no connection, a socket error, a broken reply or the deadline
        TooLarge,    // the body is larger than the call's limit (not read past it)
        NotSaved     // the body could not be written to the call's file
    };
    Kind kind = Kind::Unreachable;
    RawReply reply; // meaningful when answered
};

// Runs the call on `http`, which the task keeps alive until it ends.
QCoro::Task<HttpOutcome> performHttp(std::shared_ptr<QNetworkAccessManager> http, HttpCall call);

} // namespace qb
