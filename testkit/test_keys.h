#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace qb::test {

// Key pairs for tests only; the program never uses them. Raw libsodium
// forms: Ed25519 public 32 bytes and secret 64 bytes (seed + public key),
// X25519 public and secret 32 bytes each.
struct Ed25519Pair {
    QByteArray publicKey;
    QByteArray secretKey;
};

struct X25519Pair {
    QByteArray publicKey;
    QByteArray secretKey;
};

// The fake online service's signing key and box key: generated once per test
// run, the same object on every call.
const Ed25519Pair& serviceSigningKey();
const X25519Pair& serviceBoxKey();

// Fresh pairs on every call.
Ed25519Pair newEd25519();
X25519Pair newX25519();

// libsodium set up once for the test run; throws when it cannot be.
void ensureSodium();

// A byte array's bytes as libsodium takes them.
inline unsigned char* bytes(QByteArray& array) { return reinterpret_cast<unsigned char*>(array.data()); }
inline const unsigned char* bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

// A detached 64-byte signature of `message`.
QByteArray ed25519Sign(QByteArrayView message, const Ed25519Pair& pair);

} // namespace qb::test
