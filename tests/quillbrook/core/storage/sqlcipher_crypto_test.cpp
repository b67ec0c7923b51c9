// The program's page crypto for SQLCipher must read what SQLCipher's own
// wrote and write what SQLCipher's own reads: the files on every computer
// depend on it.
#include "quillbrook/core/storage/sqlcipher_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace qb {
namespace {

const QByteArray kStockKey(32, '\x42');

QByteArray wholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database of 300 rows in table kv, written with key kStockKey by SQLCipher
// 4.5.5 with its own OpenSSL page functions, before the program had its own.
QString stockFixturePath() {
    return QStringLiteral(QB_STORAGE_TEST_DATA "/stock_sqlcipher_4_5_5.db");
}

TEST(SqlcipherCryptoTest, TheProgramsPageFunctionsAreInUse) {
    SqliteSetup::ensure();
    EXPECT_TRUE(SqlcipherCrypto::installed());
}

TEST(SqlcipherCryptoTest, AFileTheLibraryWroteReadsTakesNewRowsAndChecksWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    ASSERT_TRUE(QFile::copy(stockFixturePath(), path));
    {
        Db db = SqliteSetup::openDb(path, kStockKey);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM kv"), 300);
        Stmt row = db.query("SELECT value FROM kv WHERE key = ?1", QStringLiteral("key 123"));
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.text(0), QStringLiteral("a value long enough to fill a few pages, number 123"));
        row = Stmt();
        db.transact([&] {
            for (int i = 301; i <= 600; ++i)
                db.execute("INSERT INTO kv VALUES (?1, ?2)", QStringLiteral("key %1").arg(i),
                           QStringLiteral("written later, number %1").arg(i));
        });
    }
    Db db = SqliteSetup::openDb(path, kStockKey);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM kv"), 600);
    // SQLCipher checks every page's HMAC; each failure is a row.
    Stmt check = db.prepare("PRAGMA cipher_integrity_check");
    EXPECT_FALSE(check.next()) << check.text(0).toStdString();
    EXPECT_THROW(SqliteSetup::openDb(path, QByteArray(32, '\x43')), DbException);
}

// SQLCipher 4's page, checked here with OpenSSL alone: the file starts with
// a 16-byte salt; each page ends in 80 reserved bytes, a 16-byte IV and a
// 64-byte HMAC-SHA512 of the encrypted bytes, the IV and the page number
// (little-endian), keyed with PBKDF2-HMAC-SHA512 of the key over the salt
// XOR 0x3a (2 rounds); the rest is AES-256-CBC under the raw key.
TEST(SqlcipherCryptoTest, PagesWrittenNowAreSqlcipher4Pages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.db"));
    {
        Db db = SqliteSetup::openDb(path, kStockKey);
        db.script("CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
        db.transact([&] {
            for (int i = 0; i < 200; ++i)
                db.execute("INSERT INTO kv VALUES (?1, ?2)", QStringLiteral("k%1").arg(i), QString(200, u'v'));
        });
    }
    const QByteArray file = wholeFile(path);
    constexpr int kPage = 4096, kReserve = 80, kIv = 16, kSalt = 16;
    ASSERT_GT(file.size(), 2 * kPage);
    ASSERT_EQ(file.size() % kPage, 0);

    const auto* salt = reinterpret_cast<const unsigned char*>(file.constData());
    unsigned char hmacSalt[kSalt];
    for (int i = 0; i < kSalt; ++i) hmacSalt[i] = salt[i] ^ 0x3a;
    unsigned char hmacKey[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(kStockKey.constData(), int(kStockKey.size()), hmacSalt, kSalt, 2, EVP_sha512(), 32, hmacKey), 1);

    for (qsizetype pageNo = 1; pageNo <= file.size() / kPage; ++pageNo) {
        SCOPED_TRACE(pageNo);
        const int offset = pageNo == 1 ? kSalt : 0;
        const auto* in = reinterpret_cast<const unsigned char*>(file.constData()) + (pageNo - 1) * kPage + offset;
        const int size = kPage - offset - kReserve;
        const unsigned char* iv = in + size;
        const unsigned char* mac = iv + kIv;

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
        ASSERT_EQ(EVP_DecryptInit_ex(c, EVP_aes_256_cbc(), nullptr,
                                     reinterpret_cast<const unsigned char*>(kStockKey.constData()), iv),
                  1);
        EVP_CIPHER_CTX_set_padding(c, 0);
        EVP_DecryptUpdate(c, reinterpret_cast<unsigned char*>(plain.data()), &done, in, size);
        EVP_DecryptFinal_ex(c, reinterpret_cast<unsigned char*>(plain.data()) + done, &last);
        EVP_CIPHER_CTX_free(c);
        EXPECT_EQ(uchar(plain[0]), 0x10);
        EXPECT_EQ(uchar(plain[1]), 0x00);
        EXPECT_EQ(uchar(plain[4]), kReserve);
    }
    OPENSSL_cleanse(hmacKey, sizeof hmacKey);
}

} // namespace
} // namespace qb
