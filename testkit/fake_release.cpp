#include "testkit/fake_release.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"
#include "testkit/token_builder.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace qb::test {

QByteArray sampleInstaller(int size, char first) {
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i) bytes.append(char(first + i % 26));
    return bytes;
}

Json releasePayload(const QString& version, const QString& url, const QByteArray& installer, const QString& file,
                    std::optional<QString> notes) {
    Json payload = {{"kind", "quillbrook-release"},
                    {"platform", "windows"},
                    {"version", version.toStdString()},
                    {"url", url.toStdString()},
                    {"size", installer.size()},
                    {"sha256", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex().toStdString()},
                    {"file", file.toStdString()}};
    if (notes) payload["notes"] = notes->toStdString();
    return payload;
}

QString signedRelease(const Json& payload, const Ed25519Pair& key) { return signToken(payload, key); }

FakeHttpServer::Handler installerHandler(QByteArray installer) {
    return [installer](const FakeHttpServer::Request& request) {
        const QByteArray range = request.header("Range");
        static const QRegularExpression form(QStringLiteral("^bytes=(\\d+)-$"));
        const QRegularExpressionMatch match = form.match(QString::fromLatin1(range).trimmed());
        if (range.isEmpty() || !match.hasMatch()) return FakeHttpServer::Reply::raw(installer);
        const qint64 first = match.captured(1).toLongLong();
        if (first >= installer.size())
            return FakeHttpServer::Reply::raw({}, 416).withHeader("Content-Range",
                                                                   "bytes */" + QByteArray::number(installer.size()));
        return FakeHttpServer::Reply::raw(installer.mid(first), 206)
            .withHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' +
                                             QByteArray::number(installer.size() - 1) + '/' +
                                             QByteArray::number(installer.size()));
    };
}

void serveRelease(FakeService& service, const QString& token) {
    service.route("GET", QStringLiteral("/release"), FakeHttpServer::Reply::json({{"release", token.toStdString()}}));
}

void serveMirror(FakeExamServer& server, const QString& token, const QString& localPath, const QByteArray& installer) {
    server.route("GET", QStringLiteral("/release"),
                 FakeHttpServer::Reply::json({{"release", token.toStdString()}, {"local_path", localPath.toStdString()}}));
    server.http().route("GET", localPath, installerHandler(installer));
}

} // namespace qb::test
