#include "sqlcipher_pages.h"

#include <gtest/gtest.h>

#include <QSet>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace qb::test {

void expectSqlcipher4Pages(const QByteArray& file, const QByteArray& key) {
    constexpr int kPage = 4096, kReserve = 80, kIv = 16, kSalt = 16;
    ASSERT_GT(file.size(), 2 * kPage);
    ASSERT_EQ(file.size() % kPage, 0);

    const auto* salt = reinterpret_cast<const unsigned char*>(file.constData());
    unsigned char hmacSalt[kSalt];
    for (int i = 0; i < kSalt; ++i) hmacSalt[i] = salt[i] ^ 0x3a;
    unsigned char hmacKey[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(key.constData(), int(key.size()), hmacSalt, kSalt, 2, EVP_sha512(), 32, hmacKey), 1);

    QSet<QByteArray> ivs;
    for (qsizetype pageNo = 1; pageNo <= file.size() / kPage; ++pageNo) {
        SCOPED_TRACE(pageNo);
        const int offset = pageNo == 1 ? kSalt : 0;
        const auto* in = reinterpret_cast<const unsigned char*>(file.constData()) + (pageNo - 1) * kPage + offset;
        const int size = kPage - offset - kReserve;
        const unsigned char* iv = in + size;
        const unsigned char* mac = iv + kIv;
        ivs.insert(QByteArray(reinterpret_cast<const char*>(iv), kIv));

        unsigned char expected[64];
        unsigned int macSize = 0;
        const uint32_t number = uint32_t(pageNo);
        const unsigned char numberLe[4] = {uchar(number), uchar(number >> 8), uchar(number >> 16), uchar(number >> 24)};
        QByteArray signedBytes(reinterpret_cast<const char*>(in), size + kIv);
        signedBytes.append(reinterpret_cast<const char*>(numberLe), 4);
        HMAC(EVP_sha512(), hmacKey, 32, reinterpret_cast<const unsigned char*>(signedBytes.constData()),
             size_t(signedBytes.size()), expected, &macSize);
        ASSERT_EQ(macSize, 64u);
        EXPECT_EQ(CRYPTO_memcmp(expected, mac, 64), 0);

        if (pageNo != 1) continue;
        // Page 1 decrypts to SQLite's header from byte 16 on: the page size
        // (big-endian) and the reserved bytes SQLCipher keeps.
        QByteArray plain(size, '\0');
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        int done = 0, last = 0;
        ASSERT_EQ(EVP_DecryptInit_ex(c, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                     iv),
                  1);
        EVP_CIPHER_CTX_set_padding(c, 0);
        EVP_DecryptUpdate(c, reinterpret_cast<unsigned char*>(plain.data()), &done, in, size);
        EVP_DecryptFinal_ex(c, reinterpret_cast<unsigned char*>(plain.data()) + done, &last);
        EVP_CIPHER_CTX_free(c);
        EXPECT_EQ(uchar(plain[0]), 0x10);
        EXPECT_EQ(uchar(plain[1]), 0x00);
        EXPECT_EQ(uchar(plain[4]), kReserve);
    }
    EXPECT_EQ(ivs.size(), file.size() / kPage) << "pages share an IV";
    OPENSSL_cleanse(hmacKey, sizeof hmacKey);
}

} // namespace qb::test
