// The sync bookkeeping of teacher.db: cursors, what waits to go up, the merge
// of the server's copies and the answers for what went up.
#include "quillbrook/teacher/teacher_db.h"

#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/teacher_db_tables.h"

namespace qb {

using teacherdb::objectAt;
using teacherdb::textOf;

namespace {

const QString kCursorPrefix = QStringLiteral("cursor:");

// Base64 bytes from the server; anything else fails the take.
QByteArray bytesOf(const Json& value, std::string_view what) {
    if (!value.is_string()) throw JsonError(std::string(what), std::string(what) + " is not base64 text");
    const QByteArray text = QByteArray::fromStdString(value.get<std::string>());
    const std::optional<QByteArray> bytes = fromBase64(text);
    if (!bytes) throw JsonError(std::string(what), std::string(what) + " is not base64 text");
    return *bytes;
}

// Rewinds a kept statement when the scope ends, however it ends, so that it
// holds no read open between uses.
class Rewind {
public:
    explicit Rewind(Stmt& stmt) : stmt_(stmt) {}
    ~Rewind() { stmt_.reset(); }
    Rewind(const Rewind&) = delete;
    Rewind& operator=(const Rewind&) = delete;

private:
    Stmt& stmt_;
};

} // namespace

// ---- Cursors -----------------------------------------------------------------------

qint64 TeacherDb::cursor(const QString& name) {
    const std::optional<QString> text = get(kCursorPrefix + name);
    if (!text) return 0;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? value : 0;
}

void TeacherDb::setCursor(const QString& name, qint64 value) { set(kCursorPrefix + name, QString::number(value)); }

void TeacherDb::resetCursors() { db_.execute("DELETE FROM kv WHERE substr(key, 1, 7) = 'cursor:'"); }

// ---- Work waiting to go up ---------------------------------------------------------

QList<DirtyQuestion> TeacherDb::dirtyQuestions() {
    QList<DirtyQuestion> out;
    eachDirtyQuestion({}, [&](DirtyQuestion& row) {
        out.append(std::move(row));
        return true;
    });
    return out;
}

QList<TQuestion> TeacherDb::dirtyQuestionRecords(int limit) {
    QList<TQuestion> out;
    // The same rows in the same order as eachDirtyQuestion, without the
    // picture bytes, which may be megabytes each.
    for (Stmt stmt = db_.query("SELECT uuid, json FROM questions WHERE dirty = 1 LIMIT ?", qint64(limit)); stmt.next();) {
        out.append(TQuestion::fromJson(objectAt(stmt, 1)));
        out.last().dirty = true;
    }
    return out;
}

int TeacherDb::dirtyQuestionCount() {
    return int(db_.scalar("SELECT count(*) FROM questions WHERE dirty = 1").value_or(0));
}

void TeacherDb::eachDirtyQuestion(const QSet<QString>& skip, const std::function<bool(DirtyQuestion&)>& take) {
    for (Stmt stmt = db_.query("SELECT uuid, json, edits, image, image_change FROM questions WHERE dirty = 1");
         stmt.next();) {
        if (skip.contains(stmt.text(0))) continue;
        DirtyQuestion row{TQuestion::fromJson(objectAt(stmt, 1)), stmt.int64(2), std::nullopt, stmt.int32(4)};
        row.q.dirty = true;
        if (!stmt.isNull(3)) row.image = stmt.blob(3);
        if (!take(row)) return;
    }
}

namespace {

// The changed rows of a table as {record, edits}, the record marked dirty.
template <class Row, class Record>
QList<Row> changedRows(Stmt stmt, Record Row::*record) {
    QList<Row> out;
    while (stmt.next()) {
        Row row{Record::fromJson(objectAt(stmt, 0)), stmt.int64(1)};
        (row.*record).dirty = true;
        out.append(std::move(row));
    }
    return out;
}

} // namespace

QList<DirtyAssessment> TeacherDb::dirtyAssessments() {
    return changedRows(db_.query(tableOf(QStringLiteral("assessments")).selectDirty), &DirtyAssessment::a);
}

QList<DirtyMaterial> TeacherDb::dirtyMaterials() {
    return changedRows(db_.query(tableOf(QStringLiteral("materials")).selectDirty), &DirtyMaterial::m);
}

QSet<QString> TeacherDb::dirtyQuestionUuids() {
    QSet<QString> out;
    for (Stmt stmt = db_.query("SELECT uuid FROM questions WHERE dirty = 1"); stmt.next();) out.insert(stmt.text(0));
    return out;
}

bool TeacherDb::anyDirtyQuestionBut(const QSet<QString>& except) {
    for (Stmt stmt = db_.query("SELECT uuid FROM questions WHERE dirty = 1"); stmt.next();)
        if (!except.contains(stmt.text(0))) return true;
    return false;
}

PictureMap TeacherDb::pendingPictures(const QString& uuid) {
    PictureMap out;
    // Asked once for every question of a sync round: the statement is kept.
    Stmt& stmt = kept(pendingPictures_, "SELECT key, alt, bytes FROM question_pictures WHERE uuid = ? AND pending = 1");
    const Rewind rewind(stmt);
    stmt.bindAll(uuid);
    while (stmt.next()) out.insert(stmt.text(0), PictureData{stmt.optText(1), stmt.blob(2)});
    return out;
}

QList<Json> TeacherDb::pendingMarks() {
    QList<Json> out;
    for (Stmt stmt = db_.query("SELECT answer_id, marks, feedback FROM marks ORDER BY at"); stmt.next();) {
        Json mark = Json::object();
        mark["answer_id"] = stmt.text(0);
        mark["marks"] = stmt.real(1);
        mark["feedback"] = records::orNull(stmt.optText(2));
        out.append(std::move(mark));
    }
    return out;
}

QList<WaitingFile> TeacherDb::pendingFiles() {
    QList<WaitingFile> out;
    for (Stmt stmt = db_.query("SELECT file_path, file_rights, uuid FROM materials WHERE dirty = 0 AND file_path IS NOT NULL");
         stmt.next();)
        out.append({stmt.text(0), stmt.optText(1).value_or(QString()), stmt.text(2)});
    return out;
}

void TeacherDb::dropFile(const QString& uuid) {
    db_.execute("UPDATE materials SET file_path = NULL, file_rights = NULL WHERE uuid = ?", uuid);
}

int TeacherDb::pendingCount() {
    return int(db_.scalar("SELECT (SELECT count(*) FROM questions WHERE dirty = 1)"
                          " + (SELECT count(*) FROM assessments WHERE dirty = 1)"
                          " + (SELECT count(*) FROM marks)"
                          " + (SELECT count(*) FROM materials WHERE dirty = 1 OR file_path IS NOT NULL)")
                   .value_or(0));
}

QSet<QString> TeacherDb::refusedQuestionUuids() {
    QSet<QString> out;
    for (Stmt stmt = db_.query("SELECT uuid FROM questions WHERE dirty = 1 AND json LIKE '%\"refused\":%'"); stmt.next();)
        out.insert(stmt.text(0));
    return out;
}

// ---- Records the server sent -------------------------------------------------------

bool TeacherDb::rowIsDirty(const RecordTable& table, const QString& uuid) {
    Stmt stmt = db_.query(table.selectRow, uuid);
    return stmt.next() && stmt.int64(2) == 1;
}

void TeacherDb::takeQuestion(const Json& server) {
    TQuestion q = TQuestion::fromJson(server);
    const RecordTable& table = tableOf(QStringLiteral("questions"));
    db_.transact([&] {
        // A change made here wins until the server has answered for it.
        if (rowIsDirty(table, q.uuid)) return;
        if (q.deleted) {
            db_.execute(table.deleteRow, q.uuid);
            db_.execute("DELETE FROM question_pictures WHERE uuid = ?", q.uuid);
            return;
        }
        q.dirty = false;
        const Json image = jsonMap(records::valueAt(server, "image"));
        std::optional<QByteArray> bytes;
        if (const Json& data = records::valueAt(image, "data"); !data.is_null()) bytes = bytesOf(data, "image");
        db_.execute("INSERT INTO questions (uuid, json, dirty, edits, image, image_change) VALUES (?, ?, 0, 0, ?, 0) "
                    "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 0, image = excluded.image, "
                    "image_change = 0",
                    q.uuid, textOf(q.toJson()), bytes);
        db_.execute("DELETE FROM question_pictures WHERE uuid = ?", q.uuid);
        Stmt insert =
            db_.prepare("INSERT OR REPLACE INTO question_pictures (uuid, key, alt, bytes, pending) VALUES (?, ?, ?, ?, 0)");
        const Json pictures = jsonMap(records::valueAt(server, "pictures"));
        for (const auto& [key, entry] : pictures.items()) {
            if (!entry.is_object() || records::valueAt(entry, "data").is_null()) continue;
            const QByteArray picture = bytesOf(entry["data"], "pictures");
            insert.bindAll(q.uuid, QString::fromStdString(key), optString(entry, "alt"), picture);
            insert.run();
            insert.reset();
        }
    });
}

void TeacherDb::takeAssessment(const Json& server) {
    TAssessment a = TAssessment::fromJson(server);
    const RecordTable& table = tableOf(QStringLiteral("assessments"));
    db_.transact([&] {
        if (rowIsDirty(table, a.uuid)) return;
        if (a.deleted) {
            // Its hand-ins stay: they go only when the assessment is hidden.
            db_.execute(table.deleteRow, a.uuid);
            return;
        }
        a.dirty = false;
        db_.execute("INSERT INTO assessments (uuid, json, dirty, edits) VALUES (?, ?, 0, 0) "
                    "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 0",
                    a.uuid, textOf(a.toJson()));
    });
}

void TeacherDb::takeMaterial(const Json& server) {
    TMaterial m = TMaterial::fromJson(server);
    db_.transact([&] {
        Stmt row = db_.query("SELECT dirty, file_path FROM materials WHERE uuid = ?", m.uuid);
        // A change made here, or a file still waiting, wins.
        if (row.next() && (row.int64(0) == 1 || !row.isNull(1))) return;
        if (m.deleted) {
            db_.execute("DELETE FROM materials WHERE uuid = ?", m.uuid);
            return;
        }
        m.dirty = false;
        db_.execute("INSERT INTO materials (uuid, json, dirty, edits) VALUES (?, ?, 0, 0) "
                    "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 0",
                    m.uuid, textOf(m.toJson()));
    });
}

void TeacherDb::takeResult(const Json& server) {
    // Checked first, so that the listing of results never meets a row it
    // cannot read.
    TResult::fromJson(server);
    const QString id = records::requiredText(server, "id");
    const QString assessment = optString(server, "assessment_uuid").value_or(QString());
    db_.execute("INSERT OR REPLACE INTO results (id, assessment_uuid, json) VALUES (?, ?, ?)", id, assessment,
                textOf(server));
}

void TeacherDb::forgetAssessment(const QString& uuid) {
    db_.transact([&] {
        Stmt row = db_.query("SELECT dirty FROM assessments WHERE uuid = ?", uuid);
        if (!row.next() || row.int64(0) == 1) return;
        db_.execute("DELETE FROM assessments WHERE uuid = ?", uuid);
        db_.execute("DELETE FROM results WHERE assessment_uuid = ?", uuid);
    });
}

// ---- Answers for what went up ------------------------------------------------------

std::optional<std::pair<Json, qint64>> TeacherDb::rowForAnswer(const RecordTable& table, const QString& uuid) {
    // Questions are answered by the hundred in a round: their statement is kept.
    std::optional<Stmt> once;
    Stmt& stmt = table.name == QLatin1String("questions") ? kept(questionRow_, table.selectRow)
                                                           : once.emplace(db_.prepare(table.selectRow));
    const Rewind rewind(stmt);
    stmt.bindAll(uuid);
    if (!stmt.next()) return std::nullopt;
    Json json = objectAt(stmt, 0);
    table.check(json);
    return std::pair{std::move(json), stmt.int64(1)};
}

namespace {

// What an acceptance and a copy both write: the server's version, no
// refusal, and an assessment's one-time requests (publish, close, release)
// carried out.
void answered(Json& json, const QString& table, qint64 version) {
    json["version"] = version;
    json.erase("refused");
    if (table == QLatin1String("assessments")) {
        json.erase("publish");
        json["close"] = false;
        json["release"] = false;
    }
}

// What the server has now done with an assessment's one-time requests, as
// this computer can tell it: published, back to a draft, closed, released.
// Until the server's own copy arrives the row shows the state it went up
// with, not the state from before.
Json carriedOut(const Json& json, const QDateTime& now) {
    TAssessment a = TAssessment::fromJson(json);
    if (a.publish == true && !a.publishedAt) a.publishedAt = now;
    if (a.publish == false) a.publishedAt.reset();
    if (a.release && !a.releasedAt) a.releasedAt = now;
    if (a.close && (!a.closesAt || *a.closesAt > now)) a.closesAt = now;
    return a.toJson();
}

} // namespace

void TeacherDb::uploaded(const QString& tableName, const QString& uuid, qint64 version, qint64 sentEdits,
                         std::optional<bool> published) {
    const RecordTable& table = tableOf(tableName);
    db_.transact([&] {
        auto row = rowForAnswer(table, uuid);
        if (!row) return;
        auto& [json, edits] = *row;
        if (table.name == QLatin1String("assessments")) json = carriedOut(json, clock_.nowUtc());
        answered(json, table.name, version);
        if (table.name == QLatin1String("materials") && published) json["published"] = *published;
        const bool clean = edits == sentEdits;
        if (clean && table.name == QLatin1String("questions")) {
            // One statement: each rewrite of a row copies its picture too.
            Stmt& update = kept(answerQuestion_, "UPDATE questions SET json = ?, dirty = 0, image_change = 0 WHERE uuid = ?");
            const Rewind rewindUpdate(update);
            update.bindAll(textOf(json), uuid).run();
            Stmt& pictures = kept(picturesSent_, "UPDATE question_pictures SET pending = 0 WHERE uuid = ? AND pending = 1");
            const Rewind rewindPictures(pictures);
            pictures.bindAll(uuid).run();
        } else {
            db_.execute(table.updateAnswer, textOf(json), clean ? 0 : 1, uuid);
        }
    });
}

void TeacherDb::becameCopy(const QString& tableName, const QString& fromUuid, const QString& uuid, qint64 version,
                           qint64 sentEdits) {
    const RecordTable& table = tableOf(tableName);
    db_.transact([&] {
        auto row = rowForAnswer(table, fromUuid);
        if (!row) return;
        auto& [json, edits] = *row;
        json["uuid"] = uuid;
        answered(json, table.name, version);
        if (table.name == QLatin1String("assessments")) {
            // The copy starts unpublished and unsat.
            json["locked"] = false;
            json["published_at"] = nullptr;
            json["results_released_at"] = nullptr;
            json["sat"] = 0;
        }
        if (table.name == QLatin1String("materials")) json["published"] = false;
        const bool clean = edits == sentEdits;
        db_.execute(table.moveRow, uuid, textOf(json), clean ? 0 : 1, fromUuid);
        set(QStringLiteral("moved:") + table.name + QLatin1Char(':') + fromUuid, uuid);
        if (table.name == QLatin1String("questions"))
            db_.execute("UPDATE OR REPLACE question_pictures SET uuid = ?, pending = CASE WHEN ? THEN 0 ELSE pending END "
                        "WHERE uuid = ?",
                        uuid, clean, fromUuid);
    });
}

void TeacherDb::refused(const QString& tableName, const QString& uuid, const QString& reason) {
    const RecordTable& table = tableOf(tableName);
    auto row = rowForAnswer(table, uuid);
    if (!row) return;
    row->first["refused"] = reason;
    db_.execute(table.updateJson, textOf(row->first), uuid);
}

void TeacherDb::marksSent(const QStringList& answerIds) {
    db_.transact([&] {
        for (const QString& id : answerIds) db_.execute("DELETE FROM marks WHERE answer_id = ?", id);
    });
}

} // namespace qb
