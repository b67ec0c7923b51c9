#include "quillbrook/core/api/http_transport.h"

#include "quillbrook/core/crypto/qb_crypto.h"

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

    QNetworkReply* sent = nullptr;
    if (call.method == "GET" && !call.hasBody) sent = http->get(request);
    else if (call.method == "DELETE" && !call.hasBody) sent = http->deleteResource(request);
    else if (call.method == "POST") sent = http->post(request, call.body);
    else if (call.method == "PUT") sent = http->put(request, call.body);
    else sent = http->sendCustomRequest(request, call.method, call.body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(sent);

    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        r->abort();
    });
    deadline.start(std::max(0, call.timeoutMs));
    if (call.progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), call.progress);

    co_await reply.get();
    deadline.stop();

    HttpOutcome outcome;
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) co_return outcome; // Unreachable
    if (error == QNetworkReply::SslHandshakeFailedError) {
        outcome.kind = HttpOutcome::Kind::TlsFailure;
        co_return outcome;
    }
    // Errors below 200 are the network's and the proxy's (refused, reset,
    // cut off mid-body): there is no whole answer even when a status came.
    // A redirect that was not followed (to another origin, or too many) is
    // the server's answer, and is reported as its status.
    const bool redirectRefused =
        error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const bool transportError = error != QNetworkReply::NoError && int(error) < 200 && !redirectRefused;
    if (transportError || !status.isValid()) co_return outcome;

    outcome.kind = HttpOutcome::Kind::Answered;
    outcome.reply.status = status.toInt();
    outcome.reply.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs()) outcome.reply.headers.append({name, value});
    co_return outcome;
}

} // namespace qb
