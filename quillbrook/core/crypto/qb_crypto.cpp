#include "quillbrook/core/crypto/qb_crypto.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace qb {

QbCryptoException QbCryptoException::malformed() {
    return QbCryptoException(QStringLiteral("Malformed ciphertext, nonce or key."));
}

QbCryptoException QbCryptoException::wrongKey() {
    return QbCryptoException(QStringLiteral("Wrong key, or the file was damaged or altered."));
}

namespace QbCrypto {
namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw QbCryptoException(QStringLiteral("This computer's cryptography library could not start."));
}

const unsigned char* in(QByteArrayView v) { return reinterpret_cast<const unsigned char*>(v.data()); }
unsigned char* out(QByteArray& a) { return reinterpret_cast<unsigned char*>(a.data()); }
unsigned long long len(QByteArrayView v) { return static_cast<unsigned long long>(v.size()); }

void requireSize(QByteArrayView v, qsizetype size) {
    if (v.size() != size) throw QbCryptoException::malformed();
}

} // namespace

QByteArray randomBytes(int n) {
    ensureSodium();
    QByteArray bytes(n, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(n));
    return bytes;
}

QByteArray seal(QByteArrayView data, QByteArrayView key, QByteArrayView associated) {
    ensureSodium();
    requireSize(key, crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    QByteArray result(kNonceBytes + data.size() + kTagBytes, Qt::Uninitialized);
    randombytes_buf(result.data(), kNonceBytes);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out(result) + kNonceBytes, &written, in(data), len(data),
                                               in(associated), len(associated), nullptr, out(result), in(key));
    return result;
}

QByteArray open(QByteArrayView sealed, QByteArrayView key, QByteArrayView associated) {
    ensureSodium();
    if (sealed.size() < kNonceBytes + kTagBytes) throw QbCryptoException::malformed();
    requireSize(key, crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    const QByteArrayView nonce = sealed.first(kNonceBytes);
    const QByteArrayView body = sealed.sliced(kNonceBytes);
    QByteArray plain(body.size() - kTagBytes, Qt::Uninitialized);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(out(plain), &written, nullptr, in(body), len(body),
                                                   in(associated), len(associated), in(nonce), in(key)) != 0)
        throw QbCryptoException::wrongKey();
    return plain;
}

QByteArray sealedBoxSeal(QByteArrayView data, QByteArrayView recipientPublic) {
    ensureSodium();
    requireSize(recipientPublic, crypto_box_PUBLICKEYBYTES);
    QByteArray result(data.size() + qsizetype(crypto_box_SEALBYTES), Qt::Uninitialized);
    if (crypto_box_seal(out(result), in(data), len(data), in(recipientPublic)) != 0)
        throw QbCryptoException::malformed();
    return result;
}

QByteArray sealedBoxOpen(QByteArrayView sealed, QByteArrayView x25519Private) {
    ensureSodium();
    requireSize(x25519Private, crypto_box_SECRETKEYBYTES);
    if (sealed.size() < qsizetype(crypto_box_SEALBYTES)) throw QbCryptoException::malformed();
    const QByteArray publicKey = publicKeyFor(x25519Private);
    QByteArray plain(sealed.size() - qsizetype(crypto_box_SEALBYTES), Qt::Uninitialized);
    if (crypto_box_seal_open(out(plain), in(sealed), len(sealed), in(publicKey), in(x25519Private)) != 0)
        throw QbCryptoException::wrongKey();
    return plain;
}

QByteArray secretboxSeal(QByteArrayView data, QByteArrayView key) {
    ensureSodium();
    requireSize(key, crypto_secretbox_KEYBYTES);
    QByteArray result(qsizetype(crypto_secretbox_NONCEBYTES) + data.size() + qsizetype(crypto_secretbox_MACBYTES),
                      Qt::Uninitialized);
    randombytes_buf(result.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out(result) + crypto_secretbox_NONCEBYTES, in(data), len(data), out(result), in(key));
    return result;
}

QByteArray secretboxOpen(QByteArrayView nonceAndBox, QByteArrayView key) {
    ensureSodium();
    constexpr qsizetype head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (nonceAndBox.size() < head) throw QbCryptoException::malformed();
    requireSize(key, crypto_secretbox_KEYBYTES);
    const QByteArrayView nonce = nonceAndBox.first(crypto_secretbox_NONCEBYTES);
    const QByteArrayView box = nonceAndBox.sliced(crypto_secretbox_NONCEBYTES);
    QByteArray plain(box.size() - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(out(plain), in(box), len(box), in(nonce), in(key)) != 0)
        throw QbCryptoException::wrongKey();
    return plain;
}

QByteArray boxSeal(QByteArrayView data, QByteArrayView nonce, QByteArrayView theirPublic, QByteArrayView mySecret) {
    ensureSodium();
    requireSize(nonce, crypto_box_NONCEBYTES);
    requireSize(theirPublic, crypto_box_PUBLICKEYBYTES);
    requireSize(mySecret, crypto_box_SECRETKEYBYTES);
    QByteArray result(data.size() + qsizetype(crypto_box_MACBYTES), Qt::Uninitialized);
    if (crypto_box_easy(out(result), in(data), len(data), in(nonce), in(theirPublic), in(mySecret)) != 0)
        throw QbCryptoException::malformed();
    return result;
}

QByteArray boxOpen(QByteArrayView box, QByteArrayView nonce, QByteArrayView theirPublic, QByteArrayView mySecret) {
    ensureSodium();
    if (box.size() < qsizetype(crypto_box_MACBYTES)) throw QbCryptoException::malformed();
    requireSize(nonce, crypto_box_NONCEBYTES);
    requireSize(theirPublic, crypto_box_PUBLICKEYBYTES);
    requireSize(mySecret, crypto_box_SECRETKEYBYTES);
    QByteArray plain(box.size() - qsizetype(crypto_box_MACBYTES), Qt::Uninitialized);
    if (crypto_box_open_easy(out(plain), in(box), len(box), in(nonce), in(theirPublic), in(mySecret)) != 0)
        throw QbCryptoException::wrongKey();
    return plain;
}

QByteArray publicKeyFor(QByteArrayView x25519Private) {
    ensureSodium();
    requireSize(x25519Private, crypto_scalarmult_SCALARBYTES);
    QByteArray publicKey(crypto_scalarmult_BYTES, Qt::Uninitialized);
    if (crypto_scalarmult_base(out(publicKey), in(x25519Private)) != 0) throw QbCryptoException::malformed();
    return publicKey;
}

QByteArray newX25519Secret() {
    ensureSodium();
    QByteArray publicKey(crypto_box_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secret(crypto_box_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_box_keypair(out(publicKey), out(secret));
    return secret;
}

QByteArray edPublicToX25519(QByteArrayView ed25519Public) {
    ensureSodium();
    requireSize(ed25519Public, crypto_sign_PUBLICKEYBYTES);
    QByteArray result(crypto_scalarmult_curve25519_BYTES, Qt::Uninitialized);
    if (crypto_sign_ed25519_pk_to_curve25519(out(result), in(ed25519Public)) != 0)
        throw QbCryptoException::malformed();
    return result;
}

bool verifyEd25519(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey) noexcept {
    if (sodium_init() < 0) return false;
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(in(signature), in(message), len(message), in(publicKey)) == 0;
}

QByteArray pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations, int length) {
    if (iterations < 1 || length < 1) throw QbCryptoException::malformed();
    ensureSodium();
    // PBKDF2 (RFC 8018) over libsodium's HMAC-SHA256. The keyed state is made
    // once and copied for each of the many rounds, so a derivation allocates
    // nothing; OpenSSL's copies a digest context through the heap at every
    // round, which under AddressSanitizer (the test build) made each
    // derivation several times slower. An empty view may carry no pointer.
    static const unsigned char none = 0;
    const unsigned char* key = password.isEmpty() ? &none : in(password);
    const unsigned char* saltBytes = salt.isEmpty() ? &none : in(salt);
    constexpr int kBlock = crypto_auth_hmacsha256_BYTES;
    constexpr int kWords = kBlock / 8;
    crypto_auth_hmacsha256_state keyed;
    crypto_auth_hmacsha256_state round;
    // Held as words so that a round's exclusive-or is four operations.
    quint64 u[kWords];
    quint64 t[kWords];
    auto* uBytes = reinterpret_cast<unsigned char*>(u);
    crypto_auth_hmacsha256_init(&keyed, key, size_t(password.size()));
    QByteArray result(length, Qt::Uninitialized);
    quint32 block = 1;
    for (int offset = 0; offset < length; offset += kBlock, ++block) {
        const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                        static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        round = keyed;
        crypto_auth_hmacsha256_update(&round, saltBytes, len(salt));
        crypto_auth_hmacsha256_update(&round, index, sizeof index);
        crypto_auth_hmacsha256_final(&round, uBytes);
        std::memcpy(t, u, sizeof t);
        for (int i = 1; i < iterations; ++i) {
            round = keyed;
            crypto_auth_hmacsha256_update(&round, uBytes, sizeof u);
            crypto_auth_hmacsha256_final(&round, uBytes);
            for (int k = 0; k < kWords; ++k) t[k] ^= u[k];
        }
        std::memcpy(out(result) + offset, t, size_t(std::min(kBlock, length - offset)));
    }
    sodium_memzero(&keyed, sizeof keyed);
    sodium_memzero(&round, sizeof round);
    sodium_memzero(u, sizeof u);
    sodium_memzero(t, sizeof t);
    return result;
}

namespace {
std::atomic<int> passwordIterations{kPbkdf2Iterations};
} // namespace

int pbkdf2Iterations() noexcept {
    return passwordIterations.load(std::memory_order_relaxed);
}

void setPbkdf2IterationsForTests(int iterations) {
    if (iterations < 1) throw QbCryptoException::malformed();
    passwordIterations.store(iterations, std::memory_order_relaxed);
}

QByteArray pbkdf2(const QString& password, QByteArrayView salt) {
    QByteArray utf8 = password.toUtf8();
    QByteArray result = pbkdf2Sha256(utf8, salt, pbkdf2Iterations(), kPbkdf2Bytes);
    wipe(utf8);
    return result;
}

QCoro::Task<QByteArray> pbkdf2Async(QString password, QByteArray salt) {
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, password = std::move(password), salt = std::move(salt)] {
        try {
            promise->addResult(pbkdf2(password, salt));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_return co_await future;
}

QByteArray sha256(QByteArrayView data) {
    ensureSodium();
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(out(digest), in(data), len(data));
    return digest;
}

QString sha256Hex(QByteArrayView data) {
    return QString::fromLatin1(sha256(data).toHex());
}

void wipe(QByteArray& bytes) noexcept {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
}

} // namespace QbCrypto
} // namespace qb
