#include "quillbrook_desktop/accounts/unsent_work.h"

#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/school/school_store.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <functional>

namespace qb {

Q_DECLARE_LOGGING_CATEGORY(lcAccounts)

namespace {

// The rowids of a table as one scan finds them; true when the scan ran
// through. A damaged page ends a scan where it stands.
bool scanRows(Db& db, const char* sql, QList<qint64>& rows, QSet<qint64>& seen) {
    try {
        Stmt stmt = db.query(sql);
        while (stmt.next()) {
            const qint64 row = stmt.int64(0);
            if (!seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
        }
        return true;
    } catch (const std::exception& e) {
        qCInfo(lcAccounts) << "a scan of damaged data stopped:" << e.what();
        return false;
    }
}

bool hasTable(Db& db, const QString& table) {
    return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", table).value_or(0) > 0;
}

// Every row of one outbox that reads. The table's rows are found twice, by
// an index and by the table itself, so that a damaged page in either still
// leaves the other's list; each row is then read on its own. When neither
// list is whole, every rowid up to the table's largest is tried as well: a
// row reads by its rowid through the table's own pages, whatever stopped
// the scans. A table that must be there and is not (an emptied file) tells
// nothing of what the file held.
void readOutbox(Db& db, const QString& table, bool required, const char* byIndex, const char* byTable,
                const char* largestRow, const char* readRow, const std::function<UnsavedHandIn(Stmt&)>& take,
                UnsentWork& work, bool& complete) {
    if (!hasTable(db, table)) {
        if (required) complete = false;
        return;
    }
    QList<qint64> rows;
    QSet<qint64> seen;
    const bool indexed = scanRows(db, byIndex, rows, seen);
    const bool scanned = scanRows(db, byTable, rows, seen);
    const bool listed = indexed || scanned;
    // Reads the row; false when there is none. Throws when it does not read.
    auto read = [&](qint64 row) {
        Stmt stmt = db.query(readRow, row);
        if (!stmt.next()) return false;
        UnsavedHandIn item = take(stmt);
        if (!parseJson(item.json).is_object()) throw JsonError("", "not an object");
        work.items.append(std::move(item));
        return true;
    };
    for (const qint64 row : rows) {
        try {
            read(row); // none: found by a damaged index only
        } catch (const std::exception&) {
            ++work.unreadable;
        }
    }
    if (listed) return;
    std::optional<qint64> largest;
    try {
        largest = db.scalar(largestRow);
        if (!largest) largest = 0; // an empty table
    } catch (const std::exception& e) {
        qCInfo(lcAccounts) << "the largest rowid of damaged data did not read:" << e.what();
    }
    qint64 last = largest.value_or(0);
    for (const qint64 row : rows) last = std::max(last, row);
    // Whether every rowid that may hold a row was told apart.
    bool told = largest.has_value();
    for (qint64 row = 1; row <= last; ++row) {
        if (seen.contains(row)) continue;
        try {
            if (read(row)) seen.insert(row);
        } catch (const std::exception&) {
            told = false; // a row there or none: the page does not say
        }
    }
    if (!told) complete = false;
}

} // namespace

UnsentWork readUnsentWork(const QString& path, const QByteArray& key) {
    UnsentWork work;
    if (!QFileInfo::exists(path)) return work;
    try {
        Db db = SqliteSetup::openDb(path, key);
        bool complete = true;
        // Every account database has the sittings' outbox; the school's may
        // not have been made yet.
        readOutbox(
            db, QStringLiteral("outbox"), true, "SELECT rowid FROM outbox ORDER BY queued_at, rowid",
            "SELECT rowid FROM outbox NOT INDEXED", "SELECT max(rowid) FROM outbox NOT INDEXED",
            "SELECT id, json, queued_at FROM outbox WHERE rowid = ?1",
            [](Stmt& stmt) {
                return UnsavedHandIn{stmt.text(0), stmt.text(1).toUtf8(), parseIso(stmt.text(2)).value_or(QDateTime()),
                                     std::nullopt, std::nullopt};
            },
            work, complete);
        readOutbox(
            db, QStringLiteral("school_outbox"), false, "SELECT rowid FROM school_outbox ORDER BY id",
            "SELECT rowid FROM school_outbox NOT INDEXED", "SELECT max(rowid) FROM school_outbox NOT INDEXED",
            "SELECT id, json, submitted_at, test_uuid, refused FROM school_outbox WHERE rowid = ?1",
            [](Stmt& stmt) {
                return UnsavedHandIn{stmt.text(0), stmt.text(1).toUtf8(), parseIso(stmt.text(2)).value_or(QDateTime()),
                                     stmt.text(3), stmt.optText(4)};
            },
            work, complete);
        work.complete = complete;
    } catch (const std::exception& e) {
        qCInfo(lcAccounts) << "damaged data did not open to keep its unsent work:" << e.what();
    }
    return work;
}

void keepUnsentWork(const QString& path, const QByteArray& key, const QList<UnsavedHandIn>& items) {
    AppDb db(path, key);
    SchoolStore school(db); // makes the school's tables
    db.db().transact([&] {
        for (const UnsavedHandIn& item : items) {
            const QString json = QString::fromUtf8(item.json);
            if (item.testUuid) {
                db.db().execute("INSERT INTO school_outbox (id, test_uuid, json, submitted_at, refused) "
                                "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO NOTHING",
                                item.id, *item.testUuid, json, isoUtc(item.at), item.refused);
            } else {
                db.db().execute("INSERT INTO outbox (id, json, queued_at) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(id) DO NOTHING",
                                item.id, json, isoUtc(item.at));
            }
        }
    });
    db.close();
}

} // namespace qb
