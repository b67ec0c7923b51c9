#include "quillbrook/core/api/http_transport.h"

#include "quillbrook/core/crypto/qb_crypto.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

namespace qb {

QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

namespace {

// Field names and file names go inside quoted header parameters; a quote or
// a line break there would end the parameter or the header and let the name
// write its own headers. Escaped the way browsers do.
QByteArray quotedParameter(const QByteArray& raw) {
    QByteArray escaped;
    escaped.reserve(raw.size());
    for (char c : raw) {
        switch (c) {
        case '"': escaped += "%22"; break;
        case '\r': escaped += "%0D"; break;
        case '\n': escaped += "%0A"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

constexpr qint64 kReadChunk = 256 * 1024;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

std::pair<QByteArray, QByteArray> MultipartForm::encode() const {
    const QByteArray boundary = "qb-" + QbCrypto::randomBytes(16).toHex();
    QByteArray body;
    qsizetype size = 0;
    for (const auto& file : files) size += file.bytes.size() + 256;
    body.reserve(size + fields.size() * 128 + 64);
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quotedParameter(name) + "\"\r\n\r\n";
        body += value.toUtf8();
        body += "\r\n";
    }
    for (const auto& file : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quotedParameter(file.name) + "\"; filename=\""
                + quotedParameter(file.fileName.toUtf8()) + "\"\r\n";
        body += "Content-Type: " + (file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType)
                + "\r\n\r\n";
        body += file.bytes;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

namespace {

// What one exchange has taken in so far. Its handlers run on the reply's
// signals and write here; the coroutine owns it.
struct Intake {
    qint64 limit = 0;
    QFile* file = nullptr; // the body goes here when set, else into `body`
    QByteArray body;
    qint64 received = 0;
    bool timedOut = false;
    bool tooLarge = false;
    bool notSaved = false;

    // Takes what the reply holds now; false once the exchange must stop.
    bool take(QNetworkReply& reply) {
        while (!tooLarge && !notSaved && reply.bytesAvailable() > 0) {
            const QByteArray chunk = reply.read(std::min<qint64>(reply.bytesAvailable(), kReadChunk));
            received += chunk.size();
            if (received > limit) tooLarge = true;
            else if (file) notSaved = file->write(chunk) != chunk.size();
            else body += chunk;
        }
        return !tooLarge && !notSaved;
    }
};

// The outcome of a finished reply and what was taken of it.
HttpOutcome outcomeOf(QNetworkReply& reply, Intake& in) {
    HttpOutcome outcome;
    const auto failed = [&](HttpOutcome::Kind kind) {
        if (in.file) in.file->remove();
        outcome.kind = kind;
        return outcome;
    };
    if (in.tooLarge) return failed(HttpOutcome::Kind::TooLarge);
    if (in.notSaved) return failed(HttpOutcome::Kind::NotSaved);
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (in.timedOut) return failed(HttpOutcome::Kind::Unreachable);
    if (error == QNetworkReply::SslHandshakeFailedError) return failed(HttpOutcome::Kind::TlsFailure);
    // Errors below 200 are the network's and the proxy's (refused, reset,
    // cut off mid-body): there is no whole answer even when a status came.
    // A redirect that was not followed (to another origin, or too many) is
    // the server's answer, and is reported as its status.
    const bool redirectRefused =
        error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const bool transportError = error != QNetworkReply::NoError && int(error) < 200 && !redirectRefused;
    if (transportError || !status.isValid()) return failed(HttpOutcome::Kind::Unreachable);

    // What arrived after the last readyRead.
    if (!in.take(reply)) return failed(in.tooLarge ? HttpOutcome::Kind::TooLarge : HttpOutcome::Kind::NotSaved);
    if (in.file && !in.file->flush()) return failed(HttpOutcome::Kind::NotSaved);
    if (in.file) in.file->close();

    outcome.kind = HttpOutcome::Kind::Answered;
    outcome.reply.status = status.toInt();
    outcome.reply.body = std::move(in.body);
    for (const auto& [name, value] : reply.rawHeaderPairs()) outcome.reply.headers.append({name, value});
    return outcome;
}

} // namespace

QCoro::Task<HttpOutcome> performHttp(std::shared_ptr<QNetworkAccessManager> http, HttpCall call) {
    QNetworkRequest request(call.url);
    for (const auto& [name, value] : call.headers) request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         call.anyOriginRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::SameOriginRedirectPolicy);

    auto intake = std::make_shared<Intake>();
    intake->limit = std::max<qint64>(0, call.maxBodyBytes);
    std::unique_ptr<QFile> file;
    if (!call.saveTo.isEmpty()) {
        file = std::make_unique<QFile>(call.saveTo);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            HttpOutcome outcome;
            outcome.kind = HttpOutcome::Kind::NotSaved;
            co_return outcome;
        }
        intake->file = file.get();
    }

    QNetworkReply* sent = nullptr;
    if (call.method == "GET" && !call.hasBody) sent = http->get(request);
    else if (call.method == "DELETE" && !call.hasBody) sent = http->deleteResource(request);
    else if (call.method == "POST") sent = http->post(request, call.body);
    else if (call.method == "PUT") sent = http->put(request, call.body);
    else sent = http->sendCustomRequest(request, call.method, call.body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(sent);
    // Bytes are taken off the reply as they arrive, so Qt's own buffer stays
    // small and the limit bounds what this call holds.
    reply->setReadBufferSize(kReadChunk);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [intake, r = reply.get()] {
        intake->timedOut = true;
        r->abort();
    });
    deadline.start(std::max(0, call.timeoutMs));
    if (call.progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), call.progress);
    // The handlers hang on the frame-local timer, so they go with this task
    // when it is dropped before the reply ends.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &deadline, [intake, r = reply.get()] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > intake->limit) {
            intake->tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &deadline, [intake, r = reply.get()] {
        if (!intake->take(*r)) r->abort();
    });

    co_await reply.get();
    deadline.stop();
    HttpOutcome outcome = outcomeOf(*reply, *intake);
    co_return outcome;
}

} // namespace qb
