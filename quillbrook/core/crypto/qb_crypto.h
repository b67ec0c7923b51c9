#pragma once

#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qb {

// A cryptographic failure. Its message is one of the two sentences below, so
// a screen can show it as it stands and nothing about keys leaks through it.
class QbCryptoException : public QbException {
public:
    using QbException::QbException;

    // Input of the wrong size: a short ciphertext, a key or nonce of the wrong
    // length.
    static QbCryptoException malformed();
    // The authentication tag did not verify.
    static QbCryptoException wrongKey();
};

// The program's cryptography, all of it libsodium's. Keys and nonces are raw bytes. Every operation that takes a key
// of a fixed size refuses another size with QbCryptoException::malformed().
namespace QbCrypto {

inline constexpr int kKeyBytes = 32;
inline constexpr int kNonceBytes = 24;     // XChaCha20-Poly1305, secretbox, box
inline constexpr int kTagBytes = 16;
inline constexpr int kSignatureBytes = 64; // Ed25519
inline constexpr int kPbkdf2Iterations = 120000;
inline constexpr int kPbkdf2Bytes = 64;

// `n` bytes from the operating system's secure random source.
QByteArray randomBytes(int n);

// XChaCha20-Poly1305 with a fresh random 24-byte nonce: nonce ‖ ciphertext ‖
// 16-byte tag. `associated` is authenticated but not stored.
QByteArray seal(QByteArrayView data, QByteArrayView key, QByteArrayView associated = {});
// The inverse of seal. Shorter than nonce + tag (40 bytes) or a key that is
// not 32 bytes: malformed(); a tag that does not verify: wrongKey().
QByteArray open(QByteArrayView sealed, QByteArrayView key, QByteArrayView associated = {});

// X25519 sealed boxes (anonymous sender): only the holder of the recipient's
// private key opens them.
QByteArray sealedBoxSeal(QByteArrayView data, QByteArrayView recipientPublic);
QByteArray sealedBoxOpen(QByteArrayView sealed, QByteArrayView x25519Private);

// NaCl secretbox (XSalsa20-Poly1305): nonce ‖ box.
QByteArray secretboxSeal(QByteArrayView data, QByteArrayView key);
QByteArray secretboxOpen(QByteArrayView nonceAndBox, QByteArrayView key);

// NaCl box (X25519 + XSalsa20-Poly1305) with an explicit 24-byte nonce; the
// result has no nonce in front.
QByteArray boxSeal(QByteArrayView data, QByteArrayView nonce, QByteArrayView theirPublic,
                   QByteArrayView mySecret);
QByteArray boxOpen(QByteArrayView box, QByteArrayView nonce, QByteArrayView theirPublic,
                   QByteArrayView mySecret);

// The 32-byte X25519 public key of a 32-byte X25519 private key.
QByteArray publicKeyFor(QByteArrayView x25519Private);
// A fresh random X25519 private key.
QByteArray newX25519Secret();

// An Ed25519 public key in its X25519 form. A key that is not a valid curve
// point: malformed().
QByteArray edPublicToX25519(QByteArrayView ed25519Public);

// True when `signature` is a valid Ed25519 signature of `message` by
// `publicKey`. Never throws: wrong sizes are simply not valid.
bool verifyEd25519(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey) noexcept;

// PBKDF2 with HMAC-SHA256 over the password's UTF-8 bytes, 120000
// iterations (pbkdf2Iterations()), 64 bytes. Slow on purpose; pbkdf2Async runs
// it off the calling thread.
QByteArray pbkdf2(const QString& password, QByteArrayView salt);
QCoro::Task<QByteArray> pbkdf2Async(QString password, QByteArray salt);
// The iterations pbkdf2() runs: kPbkdf2Iterations, unless a test program has
// set a cheaper count for the whole of itself. The count is not stored with
// what a key protects, so everything in one process must derive with the same
// one; the program itself never changes it.
int pbkdf2Iterations() noexcept;
void setPbkdf2IterationsForTests(int iterations);
// The general form, for other counts and lengths.
QByteArray pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations, int length);

QByteArray sha256(QByteArrayView data);
// Lower-case hexadecimal SHA-256.
QString sha256Hex(QByteArrayView data);

// Overwrites the bytes in place, in a way the compiler does not drop.
void wipe(QByteArray& bytes) noexcept;

} // namespace QbCrypto

} // namespace qb
