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

QCoro::Task<HttpOutcome> performHttp(std::shared_ptr<QNetworkAccessManager> http, HttpCall call) {
    QNetworkRequest request(call.url);
    for (const auto& [name, value] : call.headers) request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         call.anyOriginRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::SameOriginRedirectPolicy);

    std::unique_ptr<QFile> file;
    if (!call.saveTo.isEmpty()) {
        file = std::make_unique<QFile>(call.saveTo);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            HttpOutcome outcome;
            outcome.kind = HttpOutcome::Kind::NotSaved;
            co_return outcome;
        }
    }

    QNetworkReply* sent = nullptr;
    if (call.method == "GET" && !call.hasBody) sent = http->get(request);
    else if (call.method == "DELETE" && !call.hasBody) sent = http->deleteResource(request);
    else if (call.method == "POST") sent = http->post(request, call.body);
    else if (call.method == "PUT") sent = http->put(request, call.body);
    else sent = http->sendCustomRequest(request, call.method, call.body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(sent);
    // Bytes are taken off the reply as they arrive, so Qt's own buffer stays
    // small and the limit below bounds what this call holds.
    reply->setReadBufferSize(kReadChunk);

    bool timedOut = false;
    bool tooLarge = false;
    bool notSaved = false;
    QByteArray body;
    qint64 received = 0;
    const qint64 limit = std::max<qint64>(0, call.maxBodyBytes);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        r->abort();
    });
    deadline.start(std::max(0, call.timeoutMs));
    if (call.progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), call.progress);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&, r = reply.get()] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&, r = reply.get()] {
        while (!tooLarge && !notSaved && r->bytesAvailable() > 0) {
            const QByteArray chunk = r->read(std::min<qint64>(r->bytesAvailable(), kReadChunk));
            received += chunk.size();
            if (received > limit) {
                tooLarge = true;
            } else if (file) {
                if (file->write(chunk) != chunk.size()) notSaved = true;
            } else {
                body += chunk;
            }
        }
        if (tooLarge || notSaved) r->abort();
    });

    co_await reply.get();
    deadline.stop();

    HttpOutcome outcome;
    const auto failed = [&](HttpOutcome::Kind kind) {
        if (file) file->remove();
        outcome.kind = kind;
        return outcome;
    };
    if (tooLarge) co_return failed(HttpOutcome::Kind::TooLarge);
    if (notSaved) co_return failed(HttpOutcome::Kind::NotSaved);
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) co_return failed(HttpOutcome::Kind::Unreachable);
    if (error == QNetworkReply::SslHandshakeFailedError) co_return failed(HttpOutcome::Kind::TlsFailure);
    // Errors below 200 are the network's and the proxy's (refused, reset,
    // cut off mid-body): there is no whole answer even when a status came.
    // A redirect that was not followed (to another origin, or too many) is
    // the server's answer, and is reported as its status.
    const bool redirectRefused =
        error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const bool transportError = error != QNetworkReply::NoError && int(error) < 200 && !redirectRefused;
    if (transportError || !status.isValid()) co_return failed(HttpOutcome::Kind::Unreachable);

    // What arrived after the last readyRead.
    const QByteArray rest = reply->readAll();
    if (received + rest.size() > limit) co_return failed(HttpOutcome::Kind::TooLarge);
    if (file) {
        if (file->write(rest) != rest.size() || !file->flush()) co_return failed(HttpOutcome::Kind::NotSaved);
        file->close();
    } else {
        body += rest;
    }

    outcome.kind = HttpOutcome::Kind::Answered;
    outcome.reply.status = status.toInt();
    outcome.reply.body = std::move(body);
    for (const auto& [name, value] : reply->rawHeaderPairs()) outcome.reply.headers.append({name, value});
    co_return outcome;
}

} // namespace qb
