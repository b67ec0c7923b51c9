#include "quillbrook/core/crypto/qb_crypto.h"

#include "testkit/async.h"
#include "testkit/kdf_cost.h"
#include "testkit/test_keys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sodium.h>

namespace qb {
namespace {

const QString kMalformed = QStringLiteral("Malformed ciphertext, nonce or key.");
const QString kWrongKey = QStringLiteral("Wrong key, or the file was damaged or altered.");

template <class F>
QString cryptoFailure(F&& fn) {
    try {
        fn();
    } catch (const QbCryptoException& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

TEST(QbCryptoSeal, RoundTripsWithFreshNonceEachTime) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const QByteArray data("the account key, or any bytes at all");
    const QByteArray a = QbCrypto::seal(data, key);
    const QByteArray b = QbCrypto::seal(data, key);
    EXPECT_EQ(a.size(), 24 + data.size() + 16);
    EXPECT_NE(a.first(24), b.first(24));
    EXPECT_EQ(QbCrypto::open(a, key), data);
    EXPECT_EQ(QbCrypto::open(b, key), data);
    // A sealed 32-byte key is 72 bytes, 96 characters of base64.
    EXPECT_EQ(QbCrypto::seal(key, key).toBase64().size(), 96);
    // Empty data seals to nonce and tag alone, and opens again.
    EXPECT_EQ(QbCrypto::open(QbCrypto::seal(QByteArray(), key), key), QByteArray());
}

TEST(QbCryptoSeal, OpenRefusesShortInputAndBadKeys) {
    const QByteArray key = QbCrypto::randomBytes(32);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(QByteArray(39, 'x'), key); }), kMalformed);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(QByteArray(), key); }), kMalformed);
    const QByteArray sealed = QbCrypto::seal("data", key);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(sealed, key.first(31)); }), kMalformed);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::seal("data", QByteArray(33, 'k')); }), kMalformed);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(sealed, QbCrypto::randomBytes(32)); }), kWrongKey);
    // Exactly 40 bytes is nonce and tag of empty data: well formed, and
    // refused only because the tag does not verify.
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(QByteArray(40, 'x'), key); }), kWrongKey);
}

TEST(QbCryptoSeal, AnyFlippedByteIsDetected) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const QByteArray sealed = QbCrypto::seal("sixteen bytes ok", key);
    // One byte in the nonce, the ciphertext and the tag.
    for (qsizetype at : {qsizetype(0), qsizetype(23), qsizetype(24), qsizetype(30), sealed.size() - 1}) {
        QByteArray damaged = sealed;
        damaged[at] = char(damaged[at] ^ 0x01);
        EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(damaged, key); }), kWrongKey) << "byte " << at;
    }
}

TEST(QbCryptoSeal, AssociatedDataMustMatch) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const QByteArray sealed = QbCrypto::seal("body", key, "header v1");
    EXPECT_EQ(QbCrypto::open(sealed, key, "header v1"), QByteArray("body"));
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(sealed, key, "header v2"); }), kWrongKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::open(sealed, key); }), kWrongKey);
}

TEST(QbCryptoBoxes, SealedBoxOpensOnlyWithTheRecipientsKey) {
    const test::X25519Pair device = test::newX25519();
    const QByteArray packKey = QbCrypto::randomBytes(32);
    const QByteArray sealed = QbCrypto::sealedBoxSeal(packKey, device.publicKey);
    EXPECT_EQ(QbCrypto::sealedBoxOpen(sealed, device.secretKey), packKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::sealedBoxOpen(sealed, test::newX25519().secretKey); }), kWrongKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::sealedBoxOpen(sealed.first(47), device.secretKey); }), kMalformed);
}

TEST(QbCryptoBoxes, SecretboxCarriesItsNonceInFront) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const QByteArray sealed = QbCrypto::secretboxSeal("the paper", key);
    EXPECT_EQ(sealed.size(), 24 + 16 + 9);
    EXPECT_EQ(QbCrypto::secretboxOpen(sealed, key), QByteArray("the paper"));
    QByteArray damaged = sealed;
    damaged[30] = char(damaged[30] ^ 0x80);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::secretboxOpen(damaged, key); }), kWrongKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::secretboxOpen(sealed.first(39), key); }), kMalformed);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::secretboxOpen(sealed, key.first(16)); }), kMalformed);
}

TEST(QbCryptoBoxes, BoxBetweenTwoPartiesAndTheEdwardsForm) {
    const test::X25519Pair client = test::newX25519();
    const test::Ed25519Pair service = test::newEd25519();
    // The service boxes with the X25519 form of its signing key.
    QByteArray serviceX(32, '\0');
    crypto_sign_ed25519_sk_to_curve25519(reinterpret_cast<unsigned char*>(serviceX.data()),
                                         reinterpret_cast<const unsigned char*>(service.secretKey.constData()));
    const QByteArray servicePublicX = QbCrypto::edPublicToX25519(service.publicKey);
    EXPECT_EQ(QbCrypto::publicKeyFor(serviceX), servicePublicX);

    const QByteArray nonce = QbCrypto::randomBytes(24);
    const QByteArray box = QbCrypto::boxSeal("request", nonce, servicePublicX, client.secretKey);
    EXPECT_EQ(QbCrypto::boxOpen(box, nonce, client.publicKey, serviceX), QByteArray("request"));
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::boxOpen(box, QbCrypto::randomBytes(24), client.publicKey, serviceX); }),
              kWrongKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::boxSeal("x", nonce.first(23), servicePublicX, client.secretKey); }),
              kMalformed);
}

TEST(QbCryptoKeys, PublicKeyForMatchesTheLibrarysPair) {
    const test::X25519Pair pair = test::newX25519();
    EXPECT_EQ(QbCrypto::publicKeyFor(pair.secretKey), pair.publicKey);
    EXPECT_EQ(cryptoFailure([&] { QbCrypto::publicKeyFor(pair.secretKey.first(31)); }), kMalformed);
    const QByteArray fresh = QbCrypto::newX25519Secret();
    EXPECT_EQ(fresh.size(), 32);
    EXPECT_NE(fresh, QbCrypto::newX25519Secret());
}

TEST(QbCryptoKeys, Ed25519Verify) {
    const test::Ed25519Pair pair = test::newEd25519();
    const QByteArray signature = test::ed25519Sign("label\nnonce\n12345", pair);
    EXPECT_TRUE(QbCrypto::verifyEd25519("label\nnonce\n12345", signature, pair.publicKey));
    EXPECT_FALSE(QbCrypto::verifyEd25519("label\nnonce\n12346", signature, pair.publicKey));
    EXPECT_FALSE(QbCrypto::verifyEd25519("label\nnonce\n12345", signature, test::newEd25519().publicKey));
    EXPECT_FALSE(QbCrypto::verifyEd25519("label\nnonce\n12345", signature.first(63), pair.publicKey));
    EXPECT_FALSE(QbCrypto::verifyEd25519("label\nnonce\n12345", signature, pair.publicKey.first(31)));
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA256 test vectors.
TEST(QbCryptoPbkdf2, MatchesPublishedVectors) {
    EXPECT_EQ(QbCrypto::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(QbCrypto::pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
              QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
}

// Beyond the published vectors: no password or salt at all, a password longer
// than the hash's block (HMAC hashes such a key first), and lengths that end
// inside a block; OpenSSL's derivation is the reference.
TEST(QbCryptoPbkdf2, AgreesWithOpenSslAtTheEdges) {
    const QByteArray longPassword(100, 'p');
    const struct {
        QByteArray password;
        QByteArray salt;
        int iterations;
        int length;
    } cases[] = {
        {"", "salt", 3, 32},          {"passwd", "", 3, 32},       {"", "", 1, 64},
        {longPassword, "salt", 5, 64}, {QByteArray(64, 'k'), "s", 2, 33}, {"passwd", "salt", 4, 1},
        {"passwd", "salt", 4, 31},    {"passwd", "salt", 2, 65},   {"passwd", "salt", 1, 100},
    };
    for (const auto& c : cases) {
        QByteArray expected(c.length, '\0');
        static const char none = 0;
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.isEmpty() ? &none : c.password.constData(), int(c.password.size()),
                                    reinterpret_cast<const unsigned char*>(c.salt.constData()), int(c.salt.size()),
                                    c.iterations, EVP_sha256(), c.length,
                                    reinterpret_cast<unsigned char*>(expected.data())),
                  1);
        EXPECT_EQ(QbCrypto::pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), expected.toHex())
            << c.password.size() << "-byte password, " << c.salt.size() << "-byte salt, " << c.length << " bytes";
    }
    EXPECT_THROW(QbCrypto::pbkdf2Sha256("passwd", "salt", 0, 32), QbCryptoException);
    EXPECT_THROW(QbCrypto::pbkdf2Sha256("passwd", "salt", 1, 0), QbCryptoException);
}

TEST(QbCryptoPbkdf2, PasswordKeyIsUtf8With120000Iterations) {
    const test::ProgramPbkdf2Cost programCost;
    const QString password = QStringLiteral("Ọ̀rọ̀ aṣínà €5");
    const QByteArray salt = QbCrypto::randomBytes(16);
    const QByteArray key = QbCrypto::pbkdf2(password, salt);
    EXPECT_EQ(key.size(), 64);
    EXPECT_EQ(key, QbCrypto::pbkdf2Sha256(password.toUtf8(), salt, 120000, 64));
    // The same work off the calling thread gives the same key.
    EXPECT_EQ(test::runTask(QbCrypto::pbkdf2Async(password, salt)), key);
}

TEST(QbCryptoPbkdf2, TestsDeriveAtTheirOwnCountAndACountBelowOneIsRefused) {
    const QByteArray salt = QbCrypto::randomBytes(16);
    EXPECT_EQ(QbCrypto::pbkdf2Iterations(), test::kTestPbkdf2Iterations);
    EXPECT_EQ(QbCrypto::pbkdf2(QStringLiteral("pw"), salt),
              QbCrypto::pbkdf2Sha256("pw", salt, test::kTestPbkdf2Iterations, 64));
    EXPECT_THROW(QbCrypto::setPbkdf2IterationsForTests(0), QbCryptoException);
    EXPECT_EQ(QbCrypto::pbkdf2Iterations(), test::kTestPbkdf2Iterations);
    {
        const test::ProgramPbkdf2Cost programCost;
        EXPECT_EQ(QbCrypto::pbkdf2Iterations(), QbCrypto::kPbkdf2Iterations);
    }
    EXPECT_EQ(QbCrypto::pbkdf2Iterations(), test::kTestPbkdf2Iterations);
}

TEST(QbCryptoHash, Sha256Hex) {
    EXPECT_EQ(QbCrypto::sha256Hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(QbCrypto::sha256Hex(""), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

} // namespace
} // namespace qb
