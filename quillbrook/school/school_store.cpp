#include "quillbrook/school/school_store.h"

#include "quillbrook/core/storage/app_db.h"

#include <QLoggingCategory>

#include <algorithm>

namespace qb {

Q_LOGGING_CATEGORY(lcSchoolStore, "qb.school.store")

// A hand-in counts for the owner when either has no student id, or they match.
// The id goes up as the service gave it (a number, or text) and is compared
// as text, as the owner is held.
#define OWNED_BY(n) "(?" #n " IS NULL OR json_extract(json, '$.student_id') IS NULL OR CAST(json_extract(json, '$.student_id') AS TEXT) = ?" #n ")"
#define OWNED_BY_1 OWNED_BY(1)
#define OWNED_BY_2 OWNED_BY(2)

namespace {

QString compactJson(const Json& value) { return QString::fromUtf8(dumpJson(value)); }

std::optional<Json> jsonOf(const QString& text) {
    try {
        return parseJson(text.toUtf8());
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

SchoolHandIn handInOf(Stmt& row) {
    SchoolHandIn h;
    h.id = row.text(0);
    h.testUuid = row.text(1);
    h.json = jsonOf(row.text(2)).value_or(Json::object());
    h.submittedAt = parseIso(row.text(3)).value_or(QDateTime());
    h.refused = row.optText(4);
    return h;
}

} // namespace

SchoolStore::SchoolStore(AppDb& db) : db_(db) {
    db_.db().transact([&] {
        db_.db().script(R"sql(
CREATE TABLE IF NOT EXISTS school_tests (uuid TEXT PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS school_results (id TEXT PRIMARY KEY, test_uuid TEXT NOT NULL, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS school_outbox (
  id TEXT PRIMARY KEY,
  test_uuid TEXT NOT NULL,
  json TEXT NOT NULL,
  submitted_at TEXT NOT NULL,
  refused TEXT);
CREATE TABLE IF NOT EXISTS school_sent (id TEXT PRIMARY KEY, test_uuid TEXT NOT NULL, json TEXT NOT NULL);
)sql");
    });
}

QList<SchoolTest> SchoolStore::tests() {
    QList<SchoolTest> list;
    Stmt stmt = db_.db().query("SELECT json FROM school_tests ORDER BY rowid");
    while (stmt.next()) {
        const auto json = jsonOf(stmt.text(0));
        if (!json) continue;
        try {
            list.append(SchoolTest::fromJson(*json));
        } catch (const std::exception& e) {
            qCWarning(lcSchoolStore) << "a stored school test could not be read:" << e.what();
        }
    }
    return list;
}

std::optional<SchoolTest> SchoolStore::test(const QString& uuid) {
    Stmt stmt = db_.db().query("SELECT json FROM school_tests WHERE uuid = ?1", uuid);
    if (!stmt.next()) return std::nullopt;
    const auto json = jsonOf(stmt.text(0));
    if (!json) return std::nullopt;
    try {
        return SchoolTest::fromJson(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SchoolStore::putTest(const SchoolTest& test) {
    db_.db().execute("INSERT INTO school_tests (uuid, json) VALUES (?1, ?2) "
                     "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json",
                     test.uuid, compactJson(test.toJson()));
}

void SchoolStore::removeTest(const QString& uuid) {
    db_.db().execute("DELETE FROM school_tests WHERE uuid = ?1", uuid);
}

QList<SchoolResult> SchoolStore::results(const std::optional<QString>& testUuid) {
    QList<SchoolResult> list;
    Stmt stmt = testUuid ? db_.db().query("SELECT json FROM school_results WHERE test_uuid = ?1 ORDER BY rowid", *testUuid)
                         : db_.db().query("SELECT json FROM school_results ORDER BY rowid");
    while (stmt.next()) {
        const auto json = jsonOf(stmt.text(0));
        if (!json) continue;
        try {
            list.append(SchoolResult::fromJson(*json));
        } catch (const std::exception&) {
        }
    }
    return list;
}

void SchoolStore::putResult(const SchoolResult& result) {
    db_.db().execute("INSERT INTO school_results (id, test_uuid, json) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(id) DO UPDATE SET test_uuid = excluded.test_uuid, json = excluded.json",
                     result.id, result.testUuid, compactJson(result.toJson()));
}

void SchoolStore::addHandIn(const SchoolHandIn& handIn) {
    db_.db().execute("INSERT INTO school_outbox (id, test_uuid, json, submitted_at, refused) VALUES (?1, ?2, ?3, ?4, NULL) "
                     "ON CONFLICT(id) DO UPDATE SET json = excluded.json, submitted_at = excluded.submitted_at",
                     handIn.id, handIn.testUuid, compactJson(handIn.json), isoUtc(handIn.submittedAt));
}

QList<SchoolHandIn> SchoolStore::waiting(int limit) {
    QList<SchoolHandIn> list;
    Stmt stmt = db_.db().query("SELECT id, test_uuid, json, submitted_at, refused FROM school_outbox "
                               "WHERE refused IS NULL AND " OWNED_BY_2 " ORDER BY submitted_at, rowid LIMIT ?1",
                               std::max(limit, 0), owner_);
    while (stmt.next()) list.append(handInOf(stmt));
    return list;
}

QList<SchoolHandIn> SchoolStore::refused() {
    QList<SchoolHandIn> list;
    Stmt stmt = db_.db().query("SELECT id, test_uuid, json, submitted_at, refused FROM school_outbox "
                               "WHERE refused IS NOT NULL AND " OWNED_BY_1 " ORDER BY submitted_at, rowid",
                               owner_);
    while (stmt.next()) list.append(handInOf(stmt));
    return list;
}

int SchoolStore::pendingFor(const QString& testUuid) {
    return int(db_.db()
                   .scalar("SELECT count(*) FROM school_outbox WHERE test_uuid = ?1 AND refused IS NULL AND " OWNED_BY_2,
                           testUuid, owner_)
                   .value_or(0));
}

int SchoolStore::pendingCount() {
    return int(db_.db()
                   .scalar("SELECT count(*) FROM school_outbox WHERE refused IS NULL AND " OWNED_BY_1, owner_)
                   .value_or(0));
}

void SchoolStore::forgetTestsAndResults() {
    db_.db().transact([&] { db_.db().script("DELETE FROM school_tests; DELETE FROM school_results;"); });
}

void SchoolStore::accept(const QStringList& ids) {
    db_.db().transact([&] {
        for (const QString& id : ids) {
            // Only the student's sign-in travels with it: the answers stay out.
            db_.db().execute("INSERT OR IGNORE INTO school_sent (id, test_uuid, json) "
                             "SELECT id, test_uuid, json_object('student_id', json_extract(json, '$.student_id')) "
                             "FROM school_outbox WHERE id = ?1",
                             id);
            db_.db().execute("DELETE FROM school_outbox WHERE id = ?1", id);
        }
    });
}

int SchoolStore::attemptsMade(const SchoolTest& test) {
    const int sent = int(
        db_.db().scalar("SELECT count(*) FROM school_sent WHERE test_uuid = ?1 AND " OWNED_BY_2, test.uuid, owner_)
            .value_or(0));
    int held = std::max(test.attemptsUsed, sent);
    const QList<SchoolResult> kept = results(test.uuid);
    held = std::max(held, int(kept.size()));
    for (const SchoolResult& r : kept) held = std::max(held, r.attemptNo.value_or(0));
    return held + pendingFor(test.uuid);
}

void SchoolStore::refuse(const QString& id, const QString& reason) {
    db_.db().execute("UPDATE school_outbox SET refused = ?2 WHERE id = ?1", id, reason);
}

} // namespace qb
