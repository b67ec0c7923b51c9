#include "quillbrook/core/packs/pack_file.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_schema.h"

#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <cstring>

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

void requireKey(QByteArrayView key) {
    if (key.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES)
        throw PackDamagedException(QStringLiteral("the pack key is not 32 bytes"));
    if (sodium_init() < 0) throw PackDamagedException(QStringLiteral("libsodium did not start"));
}

// The nonce lives in the header rather than in front of the ciphertext, so
// libsodium is called directly: QbCrypto's nonce-first form would need a
// second copy of the whole pack.
void openInto(unsigned char* out, const PackFile& file, QByteArrayView key) {
    requireKey(key);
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

QByteArrayView PackFile::decryptInPlace(QByteArray& bytes, QByteArrayView key,
                                        const std::function<void(qsizetype)>& beforeOverwrite) const {
    const qsizetype at = ciphertext.data() - bytes.constData();
    Q_ASSERT(at > 0 && at + ciphertext.size() == bytes.size());
    // data() would copy a shared buffer, leaving `ciphertext` pointing into
    // the old one: the caller detaches before reading.
    Q_ASSERT(bytes.isDetached());
    requireKey(key);

    // libsodium's XChaCha20-Poly1305 (IETF) opened from its parts, the same
    // computation as crypto_aead_xchacha20poly1305_ietf_decrypt, so the
    // image can be written a part at a time: a subkey from the key and the
    // nonce's first 16 bytes, ChaCha20 with the nonce's last 8 bytes, its
    // first block keying Poly1305 over the header, the ciphertext and their
    // lengths, the rest of the stream opening the ciphertext.
    const auto* nonce = reinterpret_cast<const unsigned char*>(header.nonce.constData());
    const qsizetype imageSize = ciphertext.size() - QbCrypto::kTagBytes;
    const auto* sealed = reinterpret_cast<const unsigned char*>(ciphertext.data());
    unsigned char subkey[crypto_core_hchacha20_OUTPUTBYTES];
    unsigned char streamNonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
    crypto_core_hchacha20(subkey, nonce, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    std::memcpy(streamNonce + 4, nonce + crypto_core_hchacha20_INPUTBYTES, 8);
    struct Wipe {
        unsigned char* key;
        ~Wipe() { sodium_memzero(key, crypto_core_hchacha20_OUTPUTBYTES); }
    } wipe{subkey};

    unsigned char block0[64];
    crypto_stream_chacha20_ietf(block0, sizeof block0, streamNonce, subkey);
    crypto_onetimeauth_poly1305_state mac;
    crypto_onetimeauth_poly1305_init(&mac, block0);
    sodium_memzero(block0, sizeof block0);
    static const unsigned char zeros[16] = {};
    const auto pad = [](qsizetype n) { return (16 - (quint64(n) & 15)) & 15; };
    const auto* ad = reinterpret_cast<const unsigned char*>(headerBytes.data());
    crypto_onetimeauth_poly1305_update(&mac, ad, quint64(headerBytes.size()));
    crypto_onetimeauth_poly1305_update(&mac, zeros, pad(headerBytes.size()));
    crypto_onetimeauth_poly1305_update(&mac, sealed, quint64(imageSize));
    crypto_onetimeauth_poly1305_update(&mac, zeros, pad(imageSize));
    unsigned char lengths[16];
    qToLittleEndian<quint64>(quint64(headerBytes.size()), lengths);
    qToLittleEndian<quint64>(quint64(imageSize), lengths + 8);
    crypto_onetimeauth_poly1305_update(&mac, lengths, sizeof lengths);
    unsigned char tag[crypto_onetimeauth_poly1305_BYTES];
    crypto_onetimeauth_poly1305_final(&mac, tag);
    if (crypto_verify_16(tag, sealed + imageSize) != 0)
        throw PackDamagedException(QStringLiteral("the pack did not decrypt"));

    // A whole number of 64-byte stream blocks per part; block 0 keyed the
    // MAC, so the image starts at block 1.
    constexpr qsizetype kPart = qsizetype(1) << 20;
    auto* out = reinterpret_cast<unsigned char*>(bytes.data()) + at;
    for (qsizetype done = 0; done < imageSize;) {
        const qsizetype n = std::min(kPart, imageSize - done);
        if (beforeOverwrite) beforeOverwrite(at + done + n);
        crypto_stream_chacha20_ietf_xor_ic(out + done, out + done, quint64(n), streamNonce,
                                           quint32(1 + done / 64), subkey);
        done += n;
    }
    return QByteArrayView(bytes).sliced(at, imageSize);
}

} // namespace qb
