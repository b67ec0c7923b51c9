// The program's page crypto for SQLCipher must read what SQLCipher's own
// wrote and write what SQLCipher's own reads: the files on every computer
// depend on it.
#include "quillbrook/core/storage/sqlcipher_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "sqlcipher_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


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

// Pages written now are SQLCipher 4's, checked with OpenSSL alone.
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
    test::expectSqlcipher4Pages(wholeFile(path), kStockKey);
}

} // namespace
} // namespace qb
