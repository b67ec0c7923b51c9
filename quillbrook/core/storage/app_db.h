#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/db.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace qb {

// One finished sitting as this computer remembers it (table history).
struct HistoryItem {
    QString id;
    QString mode;
    QString title;
    std::optional<qint64> subjectId;
    int correct = 0;
    int total = 0;
    QDateTime submittedAt; // UTC
    bool synced = false;
};

// One numbered step of a database's schema. Steps only ever add: new tables,
// new columns with defaults. Each runs in the transaction that records its
// number, so a failed step leaves the database as it was.
struct SchemaStep {
    int version;
    const char* script;
};

// Brings `db` up to the last step of `steps` (ascending versions), keeping
// the version reached in kv "schema". A database without that entry is at
// version 0: it was made before versions were kept, by a release that may
// have created some of the tables already, so every step must be idempotent
// (CREATE … IF NOT EXISTS). A database from a later release (a version above
// the last step) is left as it is.
void migrateSchema(Db& db, const std::vector<SchemaStep>& steps);
// The version recorded in kv "schema" (0 when there is none).
int schemaVersion(Db& db);

// The student's database app.db, keyed with the account key. Made from a
// path and a 32-byte key: opens the file through SqliteSetup::openDb and
// brings its tables up to date; on failure it closes the database and the
// failure passes on.
class AppDb {
public:
    AppDb(const QString& path, QByteArrayView key);

    // Every step of app.db's schema, oldest first. Later tables and columns
    // are added as new steps at the end, never by changing an old step.
    static const std::vector<SchemaStep>& schema();

    Db& db() { return db_; }
    bool isOpen() const { return db_.isOpen(); }
    void close() noexcept { db_.close(); }

    // ---- kv: text values under text keys ----
    std::optional<QString> getText(const QString& key);
    void putText(const QString& key, const QString& value);
    void remove(const QString& key);
    // The entry decoded as a JSON object; nullopt when it is missing, is not
    // JSON, or is JSON of another kind.
    std::optional<Json> getJson(const QString& key);
    void putJson(const QString& key, const Json& value);

    // ---- history ----
    // The newest `limit` rows, newest first by "submitted_at".
    QList<HistoryItem> history(int limit);
    // Adds or replaces a row, then keeps only the newest 100. Run it inside
    // the transaction that finishes the sitting.
    void addHistory(const HistoryItem& item);
    static constexpr int kHistoryKept = 100;

    // Finished sittings waiting in the outbox to go up.
    int pendingCount();

private:
    Db db_;
};

} // namespace qb
