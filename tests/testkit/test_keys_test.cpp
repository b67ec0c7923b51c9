#include "testkit/test_keys.h"

#include <sodium.h>

#include <gtest/gtest.h>

namespace qb::test {
namespace {

const unsigned char* u(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}

bool verifies(const QByteArray& signature, const QByteArray& message, const QByteArray& publicKey) {
    return crypto_sign_verify_detached(u(signature), u(message), static_cast<unsigned long long>(message.size()),
                                       u(publicKey)) == 0;
}

TEST(TestKeys, AnEd25519SignatureVerifiesAndAFlippedByteDoesNot) {
    const Ed25519Pair& key = serviceSigningKey();
    const QByteArray message = "clock\nnonce-123\n1700000000";
    const QByteArray signature = ed25519Sign(message, key);
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(verifies(signature, message, key.publicKey));

    QByteArray badSignature = signature;
    badSignature[10] = char(badSignature[10] ^ 0x01);
    EXPECT_FALSE(verifies(badSignature, message, key.publicKey));
    QByteArray badMessage = message;
    badMessage[0] = char(badMessage[0] ^ 0x01);
    EXPECT_FALSE(verifies(signature, badMessage, key.publicKey));
    EXPECT_FALSE(verifies(signature, message, newEd25519().publicKey));
}

TEST(TestKeys, ServiceKeysAreMadeOncePerRunAndFreshPairsDiffer) {
    EXPECT_EQ(&serviceSigningKey(), &serviceSigningKey());
    EXPECT_EQ(&serviceBoxKey(), &serviceBoxKey());
    EXPECT_EQ(serviceSigningKey().publicKey.size(), 32);
    EXPECT_EQ(serviceSigningKey().secretKey.size(), 64);
    EXPECT_NE(newEd25519().publicKey, newEd25519().publicKey);
    EXPECT_NE(newX25519().secretKey, newX25519().secretKey);
}

TEST(TestKeys, X25519PublicKeyBelongsToItsSecretKeyAndBoxesOpen) {
    const X25519Pair& service = serviceBoxKey();
    ASSERT_EQ(service.publicKey.size(), 32);
    ASSERT_EQ(service.secretKey.size(), 32);
    QByteArray derived(32, '\0');
    ASSERT_EQ(crypto_scalarmult_base(reinterpret_cast<unsigned char*>(derived.data()), u(service.secretKey)), 0);
    EXPECT_EQ(derived, service.publicKey);

    const X25519Pair client = newX25519();
    const QByteArray message = "sealed request";
    QByteArray nonce(crypto_box_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray boxed(message.size() + crypto_box_MACBYTES, '\0');
    ASSERT_EQ(crypto_box_easy(reinterpret_cast<unsigned char*>(boxed.data()), u(message), message.size(), u(nonce),
                              u(service.publicKey), u(client.secretKey)),
              0);
    QByteArray opened(message.size(), '\0');
    ASSERT_EQ(crypto_box_open_easy(reinterpret_cast<unsigned char*>(opened.data()), u(boxed), boxed.size(), u(nonce),
                                   u(client.publicKey), u(service.secretKey)),
              0);
    EXPECT_EQ(opened, message);
}

TEST(TestKeys, SigningWithAPublicOnlyPairIsRefused) {
    const Ed25519Pair publicOnly{serviceSigningKey().publicKey, {}};
    EXPECT_THROW(ed25519Sign("x", publicOnly), std::invalid_argument);
}

} // namespace
} // namespace qb::test
