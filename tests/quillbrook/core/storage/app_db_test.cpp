#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qb {
namespace {

const QByteArray kKey(32, '\x5c');

QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute), Qt::UTC);
}

HistoryItem item(const char* id, const QDateTime& submitted, bool synced = false) {
    HistoryItem h;
    h.id = QString::fromLatin1(id);
    h.mode = QStringLiteral("practice");
    h.title = QStringLiteral("Chemistry");
    h.subjectId = 4;
    h.correct = 7;
    h.total = 10;
    h.submittedAt = submitted;
    h.synced = synced;
    return h;
}

QStringList tables(Db& db) {
    QStringList names;
    Stmt stmt = db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                         "ORDER BY name");
    while (stmt.next()) names << stmt.text(0);
    return names;
}

const QStringList kTables = {QStringLiteral("history"), QStringLiteral("kv"),      QStringLiteral("local_answers"),
                             QStringLiteral("outbox"),  QStringLiteral("rejected"), QStringLiteral("reports")};

class AppDbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("app.db")); }
};

TEST_F(AppDbTest, CreatesItsTablesAndReopensWithTheSameKey) {
    {
        AppDb db(path(), kKey);
        EXPECT_EQ(tables(db.db()), kTables);
        EXPECT_EQ(schemaVersion(db.db()), int(AppDb::schema().back().version));
        db.putText(QStringLiteral("last_sync_at"), QStringLiteral("2026-01-05T09:00:00.000Z"));
    }
    AppDb again(path(), kKey);
    EXPECT_EQ(again.getText(QStringLiteral("last_sync_at")), QStringLiteral("2026-01-05T09:00:00.000Z"));
    again.close();
    EXPECT_FALSE(again.isOpen());
    EXPECT_THROW(AppDb(path(), QByteArray(32, '\x01')), DbException);
}

TEST_F(AppDbTest, GetJsonGivesObjectsOnly) {
    AppDb db(path(), kKey);
    const Json student = Json{{"id", 12}, {"name", "Ada"}, {"class_level", "SS2"}};
    db.putJson(QStringLiteral("student"), student);
    const std::optional<Json> read = db.getJson(QStringLiteral("student"));
    ASSERT_TRUE(read);
    EXPECT_EQ(dumpJson(*read), dumpJson(student));

    db.putText(QStringLiteral("list"), QStringLiteral("[1,2]"));
    db.putText(QStringLiteral("broken"), QStringLiteral("{\"id\":"));
    db.putText(QStringLiteral("school_notice"), QStringLiteral("plain text"));
    EXPECT_EQ(db.getJson(QStringLiteral("list")), std::nullopt);
    EXPECT_EQ(db.getJson(QStringLiteral("broken")), std::nullopt);
    EXPECT_EQ(db.getJson(QStringLiteral("school_notice")), std::nullopt);
    EXPECT_EQ(db.getJson(QStringLiteral("missing")), std::nullopt);

    db.remove(QStringLiteral("student"));
    EXPECT_EQ(db.getJson(QStringLiteral("student")), std::nullopt);
}

TEST_F(AppDbTest, HistoryIsNewestFirstAndKeepsTheNewest100) {
    AppDb db(path(), kKey);
    db.addHistory(item("b", at(5, 10), true));
    db.addHistory(item("a", at(5, 9)));
    HistoryItem c = item("c", at(6, 8));
    c.subjectId.reset();
    db.addHistory(c);

    const QList<HistoryItem> rows = db.history(60);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, QStringLiteral("c"));
    EXPECT_EQ(rows[1].id, QStringLiteral("b"));
    EXPECT_EQ(rows[2].id, QStringLiteral("a"));
    EXPECT_EQ(rows[0].subjectId, std::nullopt);
    EXPECT_EQ(rows[1].subjectId, 4);
    EXPECT_EQ(rows[1].correct, 7);
    EXPECT_EQ(rows[1].total, 10);
    EXPECT_EQ(rows[1].mode, QStringLiteral("practice"));
    EXPECT_EQ(rows[1].title, QStringLiteral("Chemistry"));
    EXPECT_EQ(rows[1].submittedAt, at(5, 10));
    EXPECT_TRUE(rows[1].synced);
    EXPECT_FALSE(rows[2].synced);
    EXPECT_EQ(db.history(2).size(), 2);
    EXPECT_EQ(db.history(0).size(), 0);

    // The same id again replaces its row.
    db.addHistory(item("a", at(5, 9), true));
    EXPECT_EQ(db.history(60).size(), 3);
    EXPECT_TRUE(db.history(60)[2].synced);

    for (int i = 0; i < 110; ++i) db.addHistory(item(qPrintable(QStringLiteral("n%1").arg(i)), at(10, 0, 0).addSecs(60 * i)));
    const QList<HistoryItem> kept = db.history(1000);
    ASSERT_EQ(kept.size(), 100);
    EXPECT_EQ(kept.front().id, QStringLiteral("n109"));
    EXPECT_EQ(kept.back().id, QStringLiteral("n10"));
}

TEST_F(AppDbTest, SyncedMeansExactlyOne) {
    AppDb db(path(), kKey);
    db.addHistory(item("x", at(5, 9)));
    db.db().execute("UPDATE history SET synced = ?1 WHERE id = ?2", 2, QStringLiteral("x"));
    EXPECT_FALSE(db.history(1)[0].synced);
}

TEST_F(AppDbTest, PendingCountCountsTheOutbox) {
    AppDb db(path(), kKey);
    EXPECT_EQ(db.pendingCount(), 0);
    for (const char* id : {"s1", "s2"})
        db.db().execute("INSERT INTO outbox (id, json, queued_at) VALUES (?1, ?2, ?3)", QString::fromLatin1(id),
                        QStringLiteral("{}"), QStringLiteral("2026-01-05T09:00:00.000Z"));
    EXPECT_EQ(db.pendingCount(), 2);
}

// app.db as a release that kept no schema version left it: only some of the
// tables, with rows in them.
TEST_F(AppDbTest, ADatabaseFromBeforeVersionsIsBroughtUpWithItsRowsKept) {
    {
        Db old = SqliteSetup::openDb(path(), kKey);
        old.script(R"sql(
CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE history (id TEXT PRIMARY KEY, mode TEXT, title TEXT, subject_id INTEGER, correct INTEGER,
                      total INTEGER, submitted_at TEXT NOT NULL, synced INTEGER NOT NULL DEFAULT 0);
)sql");
        old.execute("INSERT INTO kv VALUES (?1, ?2)", QStringLiteral("student"), QStringLiteral("{\"id\":3}"));
        old.execute("INSERT INTO history (id, mode, title, submitted_at, synced) VALUES (?1, ?2, ?3, ?4, 1)",
                    QStringLiteral("h1"), QStringLiteral("daily"), QStringLiteral("Daily set"),
                    QStringLiteral("2025-12-01T08:00:00.000Z"));
    }
    AppDb db(path(), kKey);
    EXPECT_EQ(tables(db.db()), kTables);
    EXPECT_EQ(schemaVersion(db.db()), AppDb::schema().back().version);
    EXPECT_EQ(db.getJson(QStringLiteral("student")), (Json{{"id", 3}}));
    ASSERT_EQ(db.history(10).size(), 1);
    EXPECT_EQ(db.history(10)[0].title, QStringLiteral("Daily set"));
}

// The path a later release takes: a new step adds a column; the rows stay.
TEST_F(AppDbTest, ALaterStepAddsToTheSchemaAndAFailedStepChangesNothing) {
    {
        AppDb db(path(), kKey);
        db.addHistory(item("h1", at(5, 9)));
    }
    std::vector<SchemaStep> steps = AppDb::schema();
    const int last = steps.back().version;
    steps.push_back({last + 1, "ALTER TABLE history ADD COLUMN score INTEGER NOT NULL DEFAULT 0;"});
    {
        Db db = SqliteSetup::openDb(path(), kKey);
        migrateSchema(db, steps);
        EXPECT_EQ(schemaVersion(db), last + 1);
        Stmt row = db.query("SELECT id, score FROM history");
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.text(0), QStringLiteral("h1"));
        EXPECT_EQ(row.int64(1), 0);
        // Run again: nothing is applied twice.
        EXPECT_NO_THROW(migrateSchema(db, steps));

        steps.push_back({last + 2, "CREATE TABLE extra (x INTEGER); INSERT INTO nowhere VALUES (1);"});
        EXPECT_THROW(migrateSchema(db, steps), DbException);
        EXPECT_EQ(schemaVersion(db), last + 1);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'extra'"), 0);
    }
    // This release's AppDb opens a database a later release has moved on.
    AppDb db(path(), kKey);
    EXPECT_EQ(schemaVersion(db.db()), last + 1);
    EXPECT_EQ(db.history(10).size(), 1);
}

} // namespace
} // namespace qb
