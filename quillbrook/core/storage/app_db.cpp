#include "quillbrook/core/storage/app_db.h"

#include "quillbrook/core/storage/sqlite_setup.h"

namespace qb {

int schemaVersion(Db& db) {
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'").value_or(0) == 0) return 0;
    Stmt stmt = db.query("SELECT value FROM kv WHERE key = ?1", QStringLiteral("schema"));
    if (!stmt.next()) return 0;
    bool ok = false;
    const int version = stmt.text(0).toInt(&ok);
    if (!ok || version < 0)
        throw DbException(QStringLiteral("The data on this computer is damaged."), 0,
                          QStringLiteral("kv \"schema\" holds no version number"));
    return version;
}

void migrateSchema(Db& db, const std::vector<SchemaStep>& steps) {
    const int current = schemaVersion(db);
    for (const SchemaStep& step : steps) {
        if (step.version <= current) continue;
        db.transact([&] {
            db.script(step.script);
            db.script("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
            db.execute("INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       QStringLiteral("schema"), QString::number(step.version));
        });
    }
}

const std::vector<SchemaStep>& AppDb::schema() {
    static const std::vector<SchemaStep> steps = {
        {1, R"sql(
CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS outbox (id TEXT PRIMARY KEY, json TEXT NOT NULL, queued_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS local_answers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sitting_id TEXT NOT NULL,
  question_id INTEGER NOT NULL,
  topic_ids TEXT,
  correct INTEGER NOT NULL,
  tip_used INTEGER NOT NULL,
  answered_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS local_answers_sitting ON local_answers (sitting_id);
CREATE TABLE IF NOT EXISTS reports (id TEXT PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS rejected (id TEXT PRIMARY KEY, json TEXT NOT NULL, reason TEXT, at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS history (
  id TEXT PRIMARY KEY,
  mode TEXT,
  title TEXT,
  subject_id INTEGER,
  correct INTEGER,
  total INTEGER,
  submitted_at TEXT NOT NULL,
  synced INTEGER NOT NULL DEFAULT 0);
)sql"},
        // The sync reads the outbox oldest first, a batch at a time.
        {2, R"sql(
CREATE INDEX IF NOT EXISTS outbox_queued ON outbox (queued_at);
)sql"},
    };
    return steps;
}

AppDb::AppDb(const QString& path, QByteArrayView key) : db_(SqliteSetup::openDb(path, key)) {
    migrateSchema(db_, schema());
}

std::optional<QString> AppDb::getText(const QString& key) {
    Stmt stmt = db_.query("SELECT value FROM kv WHERE key = ?1", key);
    if (!stmt.next()) return std::nullopt;
    return stmt.text(0);
}

void AppDb::putText(const QString& key, const QString& value) {
    db_.execute("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, value);
}

void AppDb::remove(const QString& key) { db_.execute("DELETE FROM kv WHERE key = ?1", key); }

std::optional<Json> AppDb::getJson(const QString& key) {
    const std::optional<QString> text = getText(key);
    if (!text) return std::nullopt;
    try {
        Json value = parseJson(text->toUtf8());
        if (value.is_object()) return value;
    } catch (const JsonError&) {
    }
    return std::nullopt;
}

void AppDb::putJson(const QString& key, const Json& value) { putText(key, QString::fromUtf8(dumpJson(value))); }

QList<HistoryItem> AppDb::history(int limit) {
    QList<HistoryItem> items;
    Stmt stmt = db_.query("SELECT id, mode, title, subject_id, correct, total, submitted_at, synced FROM history "
                          "ORDER BY submitted_at DESC, rowid DESC LIMIT ?1",
                          std::max(limit, 0));
    while (stmt.next()) {
        HistoryItem item;
        item.id = stmt.text(0);
        item.mode = stmt.text(1);
        item.title = stmt.text(2);
        item.subjectId = stmt.optInt64(3);
        item.correct = stmt.int32(4);
        item.total = stmt.int32(5);
        item.submittedAt = parseIso(stmt.text(6)).value_or(QDateTime());
        item.synced = stmt.int64(7) == 1;
        items.append(std::move(item));
    }
    return items;
}

void AppDb::addHistory(const HistoryItem& item) {
    db_.transact([&] {
        db_.execute("INSERT INTO history (id, mode, title, subject_id, correct, total, submitted_at, synced) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                    "ON CONFLICT(id) DO UPDATE SET mode = excluded.mode, title = excluded.title, "
                    "subject_id = excluded.subject_id, correct = excluded.correct, total = excluded.total, "
                    "submitted_at = excluded.submitted_at, synced = excluded.synced",
                    item.id, item.mode, item.title, item.subjectId, item.correct, item.total,
                    isoUtc(item.submittedAt), item.synced);
        db_.execute("DELETE FROM history WHERE id NOT IN "
                    "(SELECT id FROM history ORDER BY submitted_at DESC, rowid DESC LIMIT ?1)",
                    kHistoryKept);
    });
}

int AppDb::pendingCount() { return int(db_.scalar("SELECT count(*) FROM outbox").value_or(0)); }

} // namespace qb
