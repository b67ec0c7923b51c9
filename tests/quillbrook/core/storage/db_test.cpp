#include "quillbrook/core/storage/db.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace qb {
namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = SqliteSetup::openMemory();
        db.script("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB, score REAL, flag INTEGER);");
    }
    int count() { return int(db.scalar("SELECT count(*) FROM t").value_or(-1)); }
    Db db;
};

TEST_F(DbTest, ValuesGoInAndOutAsTheyAre) {
    const QString tricky = QStringLiteral("'); DROP TABLE t; -- ọ̀ \u20a6");
    db.execute("INSERT INTO t (id, name, data, score, flag) VALUES (?1, ?2, ?3, ?4, ?5)", 1, tricky,
               QByteArray("\0\1\2", 3), 2.5, true);
    db.execute("INSERT INTO t (id, name, data, score, flag) VALUES (?1, ?2, ?3, ?4, ?5)", 2,
               std::optional<QString>(), QByteArray(), std::nullopt, false);
    Stmt row = db.query("SELECT name, data, score, flag FROM t ORDER BY id");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), tricky);
    EXPECT_EQ(row.blob(1), QByteArray("\0\1\2", 3));
    EXPECT_DOUBLE_EQ(row.real(2), 2.5);
    EXPECT_EQ(row.int64(3), 1);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.optText(0), std::nullopt);
    // An empty QByteArray is an empty blob, not NULL.
    EXPECT_FALSE(row.isNull(1));
    EXPECT_EQ(row.blob(1), QByteArray());
    EXPECT_EQ(row.optInt64(2), std::nullopt);
    EXPECT_EQ(row.int64(3), 0);
    EXPECT_FALSE(row.next());
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, TransactCommitsOrRollsBackWhole) {
    db.transact([&] {
        db.execute("INSERT INTO t (id) VALUES (?1)", 1);
        db.execute("INSERT INTO t (id) VALUES (?1)", 2);
    });
    EXPECT_EQ(count(), 2);

    EXPECT_THROW(db.transact([&] {
        db.execute("INSERT INTO t (id) VALUES (?1)", 3);
        db.execute("INSERT INTO t (id) VALUES (?1)", 1); // primary key taken
    }),
                 DbException);
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db.inTransaction());

    EXPECT_THROW(db.transact([&] {
        db.execute("INSERT INTO t (id) VALUES (?1)", 4);
        throw std::runtime_error("not a database failure");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(), 2);

    const int result = db.transact([&] { return db.execute("DELETE FROM t WHERE id = ?1", 2); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, ANestedFailureCaughtInsideUndoesOnlyItself) {
    db.transact([&] {
        db.execute("INSERT INTO t (id) VALUES (?1)", 1);
        try {
            db.transact([&] {
                db.execute("INSERT INTO t (id) VALUES (?1)", 2);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        db.execute("INSERT INTO t (id) VALUES (?1)", 3);
    });
    Stmt ids = db.query("SELECT group_concat(id) FROM t");
    ASSERT_TRUE(ids.next());
    EXPECT_EQ(ids.text(0), QStringLiteral("1,3"));
}

// A write mark moves with every row written, through this connection (kept
// or rolled back) or by another one's commit, and with nothing else.
TEST(DbWriteMark, MovesWithEveryWriteAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("marks.db"));
    const QByteArray key(32, 'k');
    Db mine = SqliteSetup::openDb(path, key);
    mine.script("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);");
    Db other = SqliteSetup::openDb(path, key);

    Db::WriteMark mark = mine.writeMark();
    const auto moved = [&] {
        const Db::WriteMark now = mine.writeMark();
        return std::exchange(mark, now) != now;
    };
    EXPECT_EQ(mine.scalar("SELECT count(*) FROM t"), 0);
    EXPECT_FALSE(moved()) << "a read";
    mine.execute("INSERT INTO t (id) VALUES (1)");
    EXPECT_TRUE(moved()) << "an insert";
    mine.execute("UPDATE t SET name = 'a' WHERE id = 2");
    EXPECT_FALSE(moved()) << "an update of no row";
    EXPECT_THROW(mine.transact([&] {
        mine.execute("UPDATE t SET name = 'b' WHERE id = 1");
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_TRUE(moved()) << "an update rolled back";
    EXPECT_EQ(other.scalar("SELECT count(*) FROM t"), 1);
    EXPECT_FALSE(moved()) << "another connection's read";
    other.execute("DELETE FROM t");
    EXPECT_TRUE(moved()) << "another connection's delete";
}

TEST_F(DbTest, FailuresCarryASentenceAndSqlitesDetail) {
    try {
        db.prepare("SELECT x FROM nowhere");
        ADD_FAILURE();
    } catch (const DbException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The data on this computer could not be read or saved."));
        EXPECT_TRUE(e.detail().contains(QStringLiteral("no such table"))) << e.detail().toStdString();
    }
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.prepare("SELECT 1"), DbException);
}

} // namespace
} // namespace qb
