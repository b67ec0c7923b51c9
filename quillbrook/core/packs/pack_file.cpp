#include "quillbrook/core/packs/pack_file.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_schema.h"

#include <QtEndian>

#include <sodium.h>

namespace qb {

PackDamagedException::PackDamagedException(QString detail) : QbException(sentence()), detail_(std::move(detail)) {}

QString PackDamagedException::sentence() {
    return QStringLiteral("A download was damaged. It will be fetched again at the next sync.");
}

Json PackHeader::toJson() const {
    return Json{
        {"subject_id", subjectId},
        {"kind", kind},
        {"version", version},
        {"from_version", fromVersion ? Json(*fromVersion) : Json(nullptr)},
        {"key_id", keyId},
        {"nonce", QString::fromLatin1(base64(nonce))},
    };
}

PackFile PackFile::read(QByteArrayView bytes) {
    constexpr qsizetype prefix = 4 + 1 + 4;
    if (bytes.size() < prefix || !bytes.startsWith(QByteArrayView(kMagic, 4)))
        throw PackDamagedException(QStringLiteral("not a pack file"));
    if (bytes[4] != kVersion) throw PackDamagedException(QStringLiteral("unknown pack file version"));
    const quint32 headerLength = qFromBigEndian<quint32>(bytes.data() + 5);
    if (headerLength == 0 || headerLength > kMaxHeaderBytes || qsizetype(headerLength) > bytes.size() - prefix)
        throw PackDamagedException(QStringLiteral("bad header length"));

    PackFile file;
    file.headerBytes = bytes.sliced(prefix, headerLength);
    file.ciphertext = bytes.sliced(prefix + headerLength);
    if (file.ciphertext.size() < QbCrypto::kTagBytes) throw PackDamagedException(QStringLiteral("no ciphertext"));

    try {
        const Json json = parseJson(file.headerBytes);
        PackHeader& h = file.header;
        h.subjectId = readInt(json, "subject_id");
        h.kind = readString(json, "kind");
        h.version = readInt(json, "version");
        h.fromVersion = optInt(json, "from_version");
        h.keyId = readString(json, "key_id");
        const auto nonce = fromBase64(readString(json, "nonce").toLatin1());
        if (!nonce || nonce->size() != QbCrypto::kNonceBytes)
            throw PackDamagedException(QStringLiteral("bad nonce"));
        h.nonce = *nonce;
        if (h.subjectId <= 0 || !PackSchema::isValidKind(h.kind) || h.version <= 0)
            throw PackDamagedException(QStringLiteral("bad header values"));
    } catch (const JsonError& e) {
        throw PackDamagedException(QStringLiteral("bad header: ") + QString::fromUtf8(e.what()));
    }
    return file;
}

namespace {

// The nonce lives in the header rather than in front of the ciphertext, so
// libsodium is called directly: QbCrypto's nonce-first form would need a
// second copy of the whole pack.
void openInto(unsigned char* out, const PackFile& file, QByteArrayView key) {
    if (key.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES)
        throw PackDamagedException(QStringLiteral("the pack key is not 32 bytes"));
    if (sodium_init() < 0) throw PackDamagedException(QStringLiteral("libsodium did not start"));
    unsigned long long written = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(file.ciphertext.data());
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            out, &written, nullptr, in, quint64(file.ciphertext.size()),
            reinterpret_cast<const unsigned char*>(file.headerBytes.data()), quint64(file.headerBytes.size()),
            reinterpret_cast<const unsigned char*>(file.header.nonce.constData()),
            reinterpret_cast<const unsigned char*>(key.data()))
        != 0)
        throw PackDamagedException(QStringLiteral("the pack did not decrypt"));
}

} // namespace

QByteArray PackFile::decrypt(QByteArrayView key) const {
    QByteArray plain(ciphertext.size() - QbCrypto::kTagBytes, Qt::Uninitialized);
    openInto(reinterpret_cast<unsigned char*>(plain.data()), *this, key);
    return plain;
}

QByteArrayView PackFile::decryptInPlace(QByteArray& bytes, QByteArrayView key) const {
    const qsizetype at = ciphertext.data() - bytes.constData();
    Q_ASSERT(at > 0 && at + ciphertext.size() == bytes.size());
    // data() would copy a shared buffer, leaving `ciphertext` pointing into
    // the old one: the caller detaches before reading.
    Q_ASSERT(bytes.isDetached());
    openInto(reinterpret_cast<unsigned char*>(bytes.data()) + at, *this, key);
    return QByteArrayView(bytes).sliced(at, ciphertext.size() - QbCrypto::kTagBytes);
}

} // namespace qb
