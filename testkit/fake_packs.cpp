#include "testkit/fake_packs.h"

#include "testkit/token_builder.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sodium.h>

namespace qb::test {

FakePacks::FakePacks(FakeService& service, QByteArray devicePublicKey)
    : service_(service), devicePublicKey_(std::move(devicePublicKey)), signingKey_(service.signingKey()) {
    service_.route("GET", QStringLiteral("/packs"),
                   [this](const FakeService::Request& request) { return listReply(request); });
}

qb::Json FakePacks::publish(const PackBuilder& pack) {
    QByteArray key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const QString keyId = QStringLiteral("key-%1").arg(++counter_);
    qb::Json entry = {
        {"subject_id", pack.subjectId()},
        {"kind", pack.kind()},
        {"version", pack.version()},
        {"from_version", pack.fromVersion() ? qb::Json(*pack.fromVersion()) : qb::Json(nullptr)},
    };
    return publishFile(pack.file(key, keyId), std::move(entry), key, keyId);
}

qb::Json FakePacks::publishFile(const QByteArray& file, qb::Json entry, const QByteArray& packKey,
                                const QString& keyId) {
    const QString url = QStringLiteral("/packs/files/%1.qbpack").arg(++counter_);
    entry["url"] = url;
    entry["size"] = file.size();
    entry["sha256"] = QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex());
    entry["key_id"] = keyId;
    entries_.append(entry);
    files_.insert(url, file);

    QByteArray sealed(packKey.size() + crypto_box_SEALBYTES, Qt::Uninitialized);
    crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data()),
                    reinterpret_cast<const unsigned char*>(packKey.constData()), packKey.size(),
                    reinterpret_cast<const unsigned char*>(devicePublicKey_.constData()));
    sealedKeys_.insert(keyId, sealed);
    packKeys_.insert(keyId, packKey);

    service_.route("GET", url, [this, url](const FakeService::Request& request) { return fileReply(url, request); });
    return entry;
}

void FakePacks::clear() { entries_.clear(); }

FakeService::Reply FakePacks::listReply(const FakeService::Request& request) const {
    qb::Json packs = qb::Json::array();
    for (const qb::Json& entry : entries_) packs.push_back(entry);
    qb::Json payload = {{"kind", "quillbrook-packs"}, {"packs", packs}};
    if (edit_) edit_(payload);
    const QByteArray device = deviceKeyOf_ ? deviceKeyOf_(request) : QByteArray();
    qb::Json keys = qb::Json::object();
    for (auto it = sealedKeys_.cbegin(); it != sealedKeys_.cend(); ++it) {
        QByteArray sealed = it.value();
        if (device.size() == crypto_box_PUBLICKEYBYTES) {
            const QByteArray packKey = packKeys_.value(it.key());
            sealed.resize(packKey.size() + crypto_box_SEALBYTES);
            crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data()),
                            reinterpret_cast<const unsigned char*>(packKey.constData()), packKey.size(),
                            reinterpret_cast<const unsigned char*>(device.constData()));
        }
        keys[it.key().toStdString()] = QString::fromLatin1(qb::base64(sealed));
    }
    return FakeService::Reply::json({{"manifest", signToken(payload, signingKey_)}, {"keys", keys}});
}

FakeService::Reply FakePacks::fileReply(const QString& url, const FakeService::Request& request) {
    if (const int n = ++served_[url]; drops_.contains(url) && n > drops_.value(url)) {
        FakeService::Reply dropped;
        dropped.dropConnection = true;
        return dropped;
    }
    const QByteArray file = files_.value(url);
    const QByteArray range = request.header("Range");
    if (!ranges_ || range.isEmpty())
        return FakeService::Reply::raw(file).withHeader("Content-Type", "application/octet-stream");

    static const QRegularExpression form(QStringLiteral(R"(^bytes=(\d+)-(\d*)$)"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(range).trimmed());
    if (!match.hasMatch()) return FakeService::Reply::raw({}, 400);
    const qint64 first = match.captured(1).toLongLong();
    qint64 last = match.captured(2).isEmpty() ? file.size() - 1 : match.captured(2).toLongLong();
    if (first >= file.size() || last < first)
        return FakeService::Reply::raw({}, 416).withHeader("Content-Range",
                                                           "bytes */" + QByteArray::number(file.size()));
    last = std::min<qint64>(last, file.size() - 1);
    return FakeService::Reply::raw(file.mid(first, last - first + 1), 206)
        .withHeader("Content-Type", "application/octet-stream")
        .withHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                         + QByteArray::number(file.size()));
}

QList<QByteArray> FakePacks::rangesAsked(const QString& url) const {
    QList<QByteArray> ranges;
    for (const FakeService::Logged& request : service_.requests())
        if (request.method == "GET" && request.path == FakeService::apiPath(url))
            ranges.append(request.header("Range"));
    return ranges;
}

} // namespace qb::test
