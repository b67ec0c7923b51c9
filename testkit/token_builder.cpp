#include "testkit/token_builder.h"

#include <sodium.h>

#include <stdexcept>

namespace qb::test {

QString signTokenBytes(QByteArrayView payload, const Ed25519Pair& key, bool padded) {
    const QByteArray head = qb::base64Url(payload, padded);
    const QByteArray signature = ed25519Sign(head, key);
    return QString::fromLatin1(head + '.' + qb::base64Url(signature, padded));
}

QString signToken(const qb::Json& payload, const Ed25519Pair& key, bool padded) {
    return signTokenBytes(qb::dumpJson(payload), key, padded);
}

const Ed25519Pair& demoServiceSigningKey() {
    static const Ed25519Pair pair = [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
        const QByteArray label("quillbrook local demo service");
        unsigned char seed[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(seed, reinterpret_cast<const unsigned char*>(label.constData()),
                           static_cast<unsigned long long>(label.size()));
        Ed25519Pair result;
        result.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        result.secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(result.publicKey.data()),
                                 reinterpret_cast<unsigned char*>(result.secretKey.data()), seed);
        return result;
    }();
    return pair;
}

} // namespace qb::test
