#include "quillbrook/core/storage/sqlite_setup.h"

#include "spy_vfs.h"
#include "sqlcipher_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace qb {
namespace {

const QByteArray kKeyA(32, '\xa1');
const QByteArray kKeyB(32, '\xb2');

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int rowCount(Db& db, const char* sql) { return int(db.scalar(sql).value_or(-1)); }

// What a database file looks like to a plain SQLite reader given no key.
int readWithoutKey(const QString& path) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Db db(handle);
    const int rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return rc;
}

class SqliteSetupTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(SqliteSetupTest, EnsureFindsSqlcipher) {
    EXPECT_NO_THROW(SqliteSetup::ensure());
    EXPECT_NO_THROW(SqliteSetup::ensure());
    Db db = SqliteSetup::openMemory();
    Stmt version = db.prepare("PRAGMA cipher_version");
    ASSERT_TRUE(version.next());
    EXPECT_TRUE(version.text(0).startsWith(QStringLiteral("4.5.5"))) << version.text(0).toStdString();
}

TEST_F(SqliteSetupTest, AFileKeyedWithAOpensOnlyWithA) {
    {
        Db db = SqliteSetup::openDb(path("app.db"), kKeyA);
        db.script("CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
        db.execute("INSERT INTO kv VALUES (?1, ?2)", QStringLiteral("student"), QStringLiteral("{\"id\":7}"));
    }
    const QByteArray bytes = fileBytes(path("app.db"));
    ASSERT_GT(bytes.size(), 0);
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("student"));

    {
        Db db = SqliteSetup::openDb(path("app.db"), kKeyA);
        EXPECT_EQ(rowCount(db, "SELECT count(*) FROM kv"), 1);
    }
    try {
        SqliteSetup::openDb(path("app.db"), kKeyB);
        ADD_FAILURE() << "key B opened a file keyed with A";
    } catch (const DbException& e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_NOTADB);
        EXPECT_EQ(e.message(), QStringLiteral("This database could not be opened with its key."));
    }
    EXPECT_EQ(readWithoutKey(path("app.db")), SQLITE_NOTADB);
}

TEST_F(SqliteSetupTest, NeverOpensWithoutAKey) {
    for (const QByteArray& key : {QByteArray(), QByteArray(31, 'k'), QByteArray(33, 'k')}) {
        EXPECT_THROW(SqliteSetup::openDb(path("new.db"), key), DbException);
        EXPECT_THROW(SqliteSetup::exportImage(QByteArray(), path("new.db"), key), DbException);
    }
    EXPECT_FALSE(QFile::exists(path("new.db")));
}

TEST_F(SqliteSetupTest, OpenFailuresCloseAndPassOn) {
    // A folder that does not exist cannot hold the file.
    EXPECT_THROW(SqliteSetup::openDb(path("missing/app.db"), kKeyA), DbException);
    // A file that is no database at all.
    QFile junk(path("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    EXPECT_THROW(SqliteSetup::openDb(path("junk.db"), kKeyA), DbException);
}

// A plain image built in memory, with what an export must carry over: rows
// of several types, an index, and an AUTOINCREMENT sequence.
QByteArray samplePlainImage() {
    Db db = SqliteSetup::openMemory();
    db.script(R"sql(
CREATE TABLE questions (id INTEGER PRIMARY KEY AUTOINCREMENT, stem TEXT NOT NULL, picture BLOB, weight REAL);
CREATE INDEX questions_stem ON questions (stem);
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);
)sql");
    for (int i = 1; i <= 300; ++i)
        db.execute("INSERT INTO questions (stem, picture, weight) VALUES (?1, ?2, ?3)",
                   QStringLiteral("Question %1 — ẹ̀kọ́").arg(i), QByteArray(i % 7, char(i)), i / 4.0);
    db.execute("DELETE FROM questions WHERE id = 300");
    db.execute("INSERT INTO meta VALUES (?1, ?2)", QStringLiteral("version"), QStringLiteral("12"));
    return db.serialize();
}

TEST_F(SqliteSetupTest, APlainImageBecomesAKeyedFileWithItsRowsIntact) {
    const QByteArray image = samplePlainImage();
    ASSERT_TRUE(image.startsWith("SQLite format 3"));

    {
        // Every file SQLite opens goes through the spy: a temporary file
        // would show as a nameless open (SQLite names those itself, in the
        // temporary folder), a plain image as a write of the plain header.
        test::SpyVfs spy;
        SqliteSetup::exportImage(image, path("pack_3_full.db"), kKeyA);
        EXPECT_TRUE(spy.plainHeaderWrites.empty()) << "plain bytes written to " << spy.plainHeaderWrites.front();
        for (const auto& opened : spy.opened) {
            EXPECT_FALSE(opened.name.empty()) << "a nameless temporary file was opened";
            EXPECT_TRUE(QString::fromStdString(opened.name).startsWith(path("pack_3_full.db")))
                << "opened " << opened.name;
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString(), "pack_3_full.db");
    EXPECT_FALSE(fileBytes(path("pack_3_full.db")).contains("SQLite format 3"));

    Db db = SqliteSetup::openDb(path("pack_3_full.db"), kKeyA);
    EXPECT_EQ(rowCount(db, "SELECT count(*) FROM questions"), 299);
    Stmt row = db.query("SELECT stem, picture, weight FROM questions WHERE id = ?1", 123);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), QStringLiteral("Question 123 — ẹ̀kọ́"));
    EXPECT_EQ(row.blob(1), QByteArray(123 % 7, char(123)));
    EXPECT_DOUBLE_EQ(row.real(2), 123 / 4.0);
    EXPECT_EQ(rowCount(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'questions_stem'"), 1);
    // The sequence came along: a new row does not reuse the deleted id.
    db.execute("INSERT INTO questions (stem) VALUES (?1)", QStringLiteral("new"));
    EXPECT_EQ(db.lastInsertRowId(), 301);
    EXPECT_THROW(SqliteSetup::openDb(path("pack_3_full.db"), kKeyB), DbException);
}

// A large image is encrypted a few dozen pages at a time on several
// threads: every page of the file is still SQLCipher's own, each with its
// own IV, and SQLCipher reads the file whole.
TEST_F(SqliteSetupTest, ALargeExportIsSqlcipherPagesThroughout) {
    Db source = SqliteSetup::openMemory();
    source.script("CREATE TABLE big (id INTEGER PRIMARY KEY, body TEXT NOT NULL); CREATE INDEX big_body ON big (body);");
    source.transact([&] {
        for (int i = 0; i < 5000; ++i)
            source.execute("INSERT INTO big (body) VALUES (?1)", QStringLiteral("row %1 ").arg(i).repeated(30));
    });
    const QByteArray image = source.serialize();
    ASSERT_GT(image.size(), 10 * 64 * 4096);

    SqliteSetup::exportImage(image, path("pack.db"), kKeyA);
    test::expectSqlcipher4Pages(fileBytes(path("pack.db")), kKeyA);
    Db db = SqliteSetup::openDb(path("pack.db"), kKeyA);
    Stmt hmacs = db.prepare("PRAGMA cipher_integrity_check");
    EXPECT_FALSE(hmacs.next()) << hmacs.text(0).toStdString();
    Stmt integrity = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(integrity.next());
    EXPECT_EQ(integrity.text(0), QStringLiteral("ok"));
    EXPECT_EQ(rowCount(db, "SELECT count(*) FROM big"), 5000);
    Stmt row = db.query("SELECT body FROM big WHERE id = ?1", 4321);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), QStringLiteral("row 4320 ").repeated(30));
}

// The export writes its file in large pieces, after SQLite thinks the pages
// written: a write the disk refuses still fails the export, wherever it
// falls (the first page, the next, the last), and the older file stays.
TEST_F(SqliteSetupTest, AnExportTheDiskRefusesFailsAndKeepsTheOlderFile) {
    const QByteArray image = samplePlainImage();
    SqliteSetup::exportImage(image, path("pack.db"), kKeyA);
    const QByteArray before = fileBytes(path("pack.db"));
    ASSERT_GT(before.size(), 3 * 4096);
    for (const qsizetype from : {qsizetype(0), qsizetype(4096), before.size() - 4096}) {
        SCOPED_TRACE(from);
        test::SpyVfs spy;
        spy.failWritesFrom = from;
        EXPECT_THROW(SqliteSetup::exportImage(image, path("pack.db"), kKeyB), DbException);
    }
    EXPECT_EQ(fileBytes(path("pack.db")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString(), "pack.db");
}

TEST_F(SqliteSetupTest, ExportReplacesAnOlderFileOnlyWhenItSucceeds) {
    SqliteSetup::exportImage(samplePlainImage(), path("pack.db"), kKeyA);
    const QByteArray before = fileBytes(path("pack.db"));

    // Not a database, nothing at all, or an image cut short: the old file
    // stays as it was, and nothing is left over.
    const QByteArray image = samplePlainImage();
    for (const QByteArray& bad : {QByteArray(8192, 'x'), QByteArray(), image.first(image.size() / 2)})
        EXPECT_THROW(SqliteSetup::exportImage(bad, path("pack.db"), kKeyB), DbException);
    EXPECT_EQ(fileBytes(path("pack.db")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString(), "pack.db");

    // A good image with another key replaces it whole.
    Db small = SqliteSetup::openMemory();
    small.script("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2);");
    SqliteSetup::exportImage(small.serialize(), path("pack.db"), kKeyB);
    Db db = SqliteSetup::openDb(path("pack.db"), kKeyB);
    EXPECT_EQ(rowCount(db, "SELECT count(*) FROM t"), 2);
    EXPECT_EQ(rowCount(db, "SELECT count(*) FROM sqlite_master WHERE name = 'questions'"), 0);
}

} // namespace
} // namespace qb
