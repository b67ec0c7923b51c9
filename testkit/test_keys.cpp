#include "testkit/test_keys.h"

#include <sodium.h>

#include <stdexcept>

namespace qb::test {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

const Ed25519Pair& serviceSigningKey() {
    static const Ed25519Pair pair = newEd25519();
    return pair;
}

const X25519Pair& serviceBoxKey() {
    static const X25519Pair pair = newX25519();
    return pair;
}

Ed25519Pair newEd25519() {
    ensureSodium();
    Ed25519Pair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(bytes(pair.publicKey), bytes(pair.secretKey));
    return pair;
}

X25519Pair newX25519() {
    ensureSodium();
    X25519Pair pair;
    pair.publicKey.resize(crypto_box_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_box_SECRETKEYBYTES);
    crypto_box_keypair(bytes(pair.publicKey), bytes(pair.secretKey));
    return pair;
}

QByteArray ed25519Sign(QByteArrayView message, const Ed25519Pair& pair) {
    ensureSodium();
    if (pair.secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("ed25519Sign: the secret key must be 64 bytes");
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(bytes(signature), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(pair.secretKey.constData()));
    return signature;
}

} // namespace qb::test
