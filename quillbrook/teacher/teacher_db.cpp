#include "quillbrook/teacher/teacher_db.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/teacher/question_scan.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/record_scan.h"
#include "quillbrook/teacher/teacher_db_tables.h"

#include <QDir>

#include <sqlite3.h>

#include <type_traits>

namespace qb {

namespace {

// Every statement is IF NOT EXISTS, so opening an existing file keeps its
// data. The pictures' pending column is added by a separate step, so that
// files made before it gain it too.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS questions (uuid TEXT PRIMARY KEY, json TEXT NOT NULL, dirty INTEGER NOT NULL DEFAULT 0,
  edits INTEGER NOT NULL DEFAULT 0, image BLOB, image_change INTEGER NOT NULL DEFAULT 0);
-- What waits to go up, found without reading the whole table: a sync
-- looks for it several times a round.
CREATE INDEX IF NOT EXISTS questions_dirty ON questions (uuid) WHERE dirty = 1;
CREATE TABLE IF NOT EXISTS assessments (uuid TEXT PRIMARY KEY, json TEXT NOT NULL, dirty INTEGER NOT NULL DEFAULT 0,
  edits INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS results (id TEXT PRIMARY KEY, assessment_uuid TEXT NOT NULL, json TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS results_assessment ON results (assessment_uuid);
CREATE TABLE IF NOT EXISTS marks (answer_id TEXT PRIMARY KEY, marks REAL NOT NULL, feedback TEXT, at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS question_pictures (uuid TEXT NOT NULL, key TEXT NOT NULL, alt TEXT, bytes BLOB NOT NULL,
  PRIMARY KEY (uuid, key));
CREATE TABLE IF NOT EXISTS materials (uuid TEXT PRIMARY KEY, json TEXT NOT NULL, dirty INTEGER NOT NULL DEFAULT 0,
  edits INTEGER NOT NULL DEFAULT 0, file_path TEXT, file_rights TEXT);
CREATE TABLE IF NOT EXISTS score_drafts (key TEXT PRIMARY KEY, json TEXT NOT NULL);
)sql";

template <class Record>
QList<Record> decodeAll(Stmt stmt) {
    QList<Record> out;
    while (stmt.next()) {
        // Parsed from the UTF-8 SQLite holds, never made a QString first;
        // an assessment in the plain stored form is read without the parse.
        const QByteArray stored = stmt.blob(0);
        std::optional<Record> plain;
        if constexpr (std::is_same_v<Record, TAssessment>) plain = scanStoredAssessment(QByteArrayView(stored));
        Record record = plain ? std::move(*plain) : Record::fromJson(teacherdb::objectOf(QByteArrayView(stored)));
        record.dirty = stmt.int64(1) == 1;
        out.append(std::move(record));
    }
    return out;
}

template <class Record>
std::optional<Record> decodeOne(Stmt stmt) {
    QList<Record> all = decodeAll<Record>(std::move(stmt));
    if (all.isEmpty()) return std::nullopt;
    return all.first();
}

PictureMap picturesOf(Stmt stmt) {
    PictureMap out;
    while (stmt.next()) out.insert(stmt.text(0), PictureData{stmt.optText(1), stmt.blob(2)});
    return out;
}

} // namespace

// ---- Shared SQL --------------------------------------------------------------------

teacherdb::RecordTable::RecordTable(const char* table) : name(QString::fromLatin1(table)) {
    const std::string t(table);
    selectRow = "SELECT json, edits, dirty FROM " + t + " WHERE uuid = ?";
    selectDirty = "SELECT json, edits FROM " + t + " WHERE dirty = 1";
    updateAnswer = "UPDATE " + t + " SET json = ?, dirty = ? WHERE uuid = ?";
    updateJson = "UPDATE " + t + " SET json = ? WHERE uuid = ?";
    moveRow = "UPDATE OR REPLACE " + t + " SET uuid = ?, json = ?, dirty = ? WHERE uuid = ?";
    deleteRow = "DELETE FROM " + t + " WHERE uuid = ?";
}

void teacherdb::RecordTable::check(const Json& json) const {
    if (name == QLatin1String("questions"))
        TQuestion::fromJson(json);
    else if (name == QLatin1String("assessments"))
        TAssessment::fromJson(json);
    else
        TMaterial::fromJson(json);
}

const TeacherDb::RecordTable& TeacherDb::tableOf(const QString& name) const {
    static const RecordTable questions("questions"), assessments("assessments"), materials("materials");
    if (name == questions.name) return questions;
    if (name == assessments.name) return assessments;
    if (name == materials.name) return materials;
    throw QbException(QStringLiteral("There is no table of records called %1.").arg(name));
}

namespace teacherdb {

Json objectOf(QByteArrayView text) {
    Json json = parseJson(text);
    if (!json.is_object()) throw JsonError("json", "a stored record is not a JSON object");
    return json;
}

Json objectOf(const QString& text) { return objectOf(QByteArrayView(text.toUtf8())); }

Json objectAt(const Stmt& stmt, int column) { return objectOf(QByteArrayView(stmt.blob(column))); }

QString textOf(const Json& json) { return QString::fromUtf8(dumpJson(json)); }

} // namespace teacherdb

using teacherdb::objectOf;
using teacherdb::textOf;

// ---- Opening -----------------------------------------------------------------------

QString TeacherDb::pathIn(const QString& accountFolder) {
    return QDir(accountFolder).filePath(QStringLiteral("teacher.db"));
}

TeacherDb::TeacherDb(const QString& path, QByteArrayView key, const Clock& clock) : clock_(clock) {
    SqliteSetup::ensure();
    db_ = SqliteSetup::openDb(path, key);
    db_.script(kSchema);
    bool hasPending = false;
    for (Stmt info = db_.query("PRAGMA table_info(question_pictures)"); info.next();)
        hasPending = hasPending || info.text(1) == QLatin1String("pending");
    if (!hasPending) db_.script("ALTER TABLE question_pictures ADD COLUMN pending INTEGER NOT NULL DEFAULT 0;");
}

void TeacherDb::close() {
    // Kept statements go first, so that the connection really closes here.
    for (std::optional<Stmt>* kept : {&questionRow_, &answerQuestion_, &picturesSent_, &pendingPictures_}) kept->reset();
    db_.close();
}

std::int64_t TeacherDb::changeCount() const {
    // Rolled-back work counts too: at worst a view draws again for nothing.
    return db_.isOpen() ? sqlite3_total_changes64(db_.handle()) : 0;
}

Stmt& TeacherDb::kept(std::optional<Stmt>& slot, std::string_view sql) {
    if (!slot) slot = db_.prepare(sql);
    return *slot;
}

// ---- Key-value ---------------------------------------------------------------------

std::optional<QString> TeacherDb::get(const QString& key) {
    Stmt stmt = db_.query("SELECT value FROM kv WHERE key = ?", key);
    if (!stmt.next()) return std::nullopt;
    return stmt.text(0);
}

void TeacherDb::set(const QString& key, const std::optional<QString>& value) {
    if (!value) {
        db_.execute("DELETE FROM kv WHERE key = ?", key);
        return;
    }
    db_.execute("INSERT INTO kv (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value", key,
                *value);
}

std::optional<Json> TeacherDb::getJson(const QString& key) {
    const std::optional<QString> text = get(key);
    if (!text) return std::nullopt;
    return objectOf(*text);
}

void TeacherDb::setJson(const QString& key, const std::optional<Json>& value) {
    set(key, value ? std::optional<QString>(textOf(*value)) : std::nullopt);
}

// ---- The current-version rule ------------------------------------------------------

// A save carries the newest version this computer has seen, and a save of a
// record the server made into a copy goes to the copy's row.
void TeacherDb::applyCurrentVersion(const RecordTable& table, QString& uuid, qint64& version) {
    QString target = uuid;
    Stmt own = db_.query(table.selectRow, uuid);
    std::optional<QString> json;
    if (own.next()) {
        json = own.text(0);
    } else if (const auto moved = get(QStringLiteral("moved:") + table.name + QLatin1Char(':') + uuid)) {
        target = *moved;
        Stmt copy = db_.query(table.selectRow, target);
        if (copy.next()) json = copy.text(0);
    }
    qint64 stored = 0;
    if (json) {
        const Json row = objectOf(*json);
        if (const Json& v = records::valueAt(row, "version"); v.is_number_integer()) stored = v.get<qint64>();
    }
    if (target == uuid && version >= stored) return;
    uuid = target;
    version = stored;
}

// ---- Questions ---------------------------------------------------------------------

QList<TQuestion> TeacherDb::questions() { return decodeAll<TQuestion>(db_.query("SELECT json, dirty FROM questions")); }

TQuestion QuestionHead::record() const {
    TQuestion q = TQuestion::fromJson(objectOf(QByteArrayView(stored)));
    q.dirty = dirty;
    return q;
}

QList<QuestionHead> TeacherDb::readyQuestionHeads(qint64 subjectId) {
    QList<QuestionHead> out;
    for (Stmt rows = db_.query("SELECT json, dirty FROM questions"); rows.next();) {
        QuestionHead head;
        head.stored = rows.blob(0);
        head.dirty = rows.int64(1) == 1;
        // A clean question is ready when approved; one changed here only
        // when its whole record has no problems.
        const std::optional<ScannedQuestion> plain =
            head.dirty ? std::nullopt : scanStoredQuestion(QByteArrayView(head.stored), subjectId);
        if (plain) {
            if (plain->subjectId != subjectId || plain->deleted || plain->status != QLatin1String("approved")) continue;
            head.uuid = plain->uuid;
            head.topic = plain->topic;
            if (plain->updatedAt) head.updatedAt = RecordTime::parse(*plain->updatedAt);
            head.searchText =
                TQuestion::searchTextOf(plain->stem, plain->options, plain->answers, plain->topic, plain->explanation);
        } else {
            const TQuestion q = head.record();
            if (q.deleted || q.subjectId != subjectId || !q.ready()) continue;
            head.uuid = q.uuid;
            head.topic = q.topic;
            head.updatedAt = q.updatedAt;
            head.searchText = q.searchText();
        }
        out.append(std::move(head));
    }
    return out;
}

std::optional<TQuestion> TeacherDb::question(const QString& uuid) {
    return decodeOne<TQuestion>(db_.query("SELECT json, dirty FROM questions WHERE uuid = ?", uuid));
}

std::optional<QByteArray> TeacherDb::image(const QString& uuid) {
    Stmt stmt = db_.query("SELECT image FROM questions WHERE uuid = ?", uuid);
    if (!stmt.next() || stmt.isNull(0)) return std::nullopt;
    return stmt.blob(0);
}

PictureMap TeacherDb::pictures(const QString& uuid) {
    return picturesOf(db_.query("SELECT key, alt, bytes FROM question_pictures WHERE uuid = ?", uuid));
}

void TeacherDb::editQuestion(TQuestion& q, const std::optional<QByteArray>& newImage, bool removeImage) {
    db_.transact([&] {
        q.dirty = true;
        q.refused.reset();
        q.updatedAt = RecordTime::utc(clock_.nowUtc());
        applyCurrentVersion(tableOf(QStringLiteral("questions")), q.uuid, q.version);
        db_.execute("INSERT INTO questions (uuid, json, dirty, edits) VALUES (?, ?, 1, 1) "
                    "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 1, edits = edits + 1",
                    q.uuid, textOf(q.toJson()));
        if (newImage)
            db_.execute("UPDATE questions SET image = ?, image_change = 1 WHERE uuid = ?", *newImage, q.uuid);
        else if (removeImage)
            db_.execute("UPDATE questions SET image = NULL, image_change = 2 WHERE uuid = ?", q.uuid);
    });
}

void TeacherDb::addPictures(const QString& uuid, const PictureMap& pictures) {
    db_.transact([&] {
        Stmt insert = db_.prepare(
            "INSERT OR REPLACE INTO question_pictures (uuid, key, alt, bytes, pending) VALUES (?, ?, ?, ?, 1)");
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            insert.bindAll(uuid, it.key(), it->alt, it->bytes);
            insert.run();
            insert.reset();
        }
    });
}

void TeacherDb::setGroupWords(const TGroup& group) {
    db_.transact([&] {
        const Json words = group.toJson();
        QList<std::pair<QString, QString>> changed;
        for (Stmt rows = db_.query("SELECT uuid, json FROM questions"); rows.next();) {
            Json json = objectOf(rows.text(1));
            const Json& current = records::valueAt(json, "group");
            if (!current.is_object()) continue;
            const Json& id = records::valueAt(current, "uuid");
            if (!id.is_string() || id.get<QString>() != group.uuid) continue;
            json["group"] = words;
            changed.append({rows.text(0), textOf(json)});
        }
        for (const auto& [uuid, json] : changed) db_.execute("UPDATE questions SET json = ? WHERE uuid = ?", json, uuid);
    });
}

// ---- Assessments -------------------------------------------------------------------

QList<TAssessment> TeacherDb::assessments() {
    return decodeAll<TAssessment>(db_.query("SELECT json, dirty FROM assessments"));
}

std::optional<TAssessment> TeacherDb::assessment(const QString& uuid) {
    return decodeOne<TAssessment>(db_.query("SELECT json, dirty FROM assessments WHERE uuid = ?", uuid));
}

void TeacherDb::editAssessment(TAssessment& a) {
    db_.transact([&] {
        a.dirty = true;
        a.refused.reset();
        applyCurrentVersion(tableOf(QStringLiteral("assessments")), a.uuid, a.version);
        db_.execute("INSERT INTO assessments (uuid, json, dirty, edits) VALUES (?, ?, 1, 1) "
                    "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 1, edits = edits + 1",
                    a.uuid, textOf(a.toJson()));
    });
}

void TeacherDb::dropAssessment(const QString& uuid) { db_.execute("DELETE FROM assessments WHERE uuid = ?", uuid); }

// ---- Results and marks -------------------------------------------------------------

QList<TResult> TeacherDb::results(const QString& assessmentUuid) {
    QList<TResult> out;
    for (Stmt stmt = db_.query("SELECT json FROM results WHERE assessment_uuid = ?", assessmentUuid); stmt.next();) {
        // Hand-ins are kept as the server sent them, which the quick read
        // takes; anything else is decoded in full, and fails as it did.
        const QByteArray stored = stmt.blob(0);
        if (std::optional<TResult> plain = scanStoredHandIn(QByteArrayView(stored)))
            out.append(std::move(*plain));
        else
            out.append(TResult::fromJson(objectOf(QByteArrayView(stored))));
    }
    return out;
}

bool TeacherDb::hasResults(const QString& assessmentUuid) {
    return db_.scalar("SELECT EXISTS (SELECT 1 FROM results WHERE assessment_uuid = ?)", assessmentUuid).value_or(0) != 0;
}

QSet<QString> TeacherDb::assessmentsWithResults() {
    QSet<QString> out;
    // Stepped along the index from one assessment to the next, where a
    // DISTINCT would walk every hand-in of each.
    for (Stmt stmt = db_.query("WITH RECURSIVE listed(uuid) AS (SELECT MIN(assessment_uuid) FROM results UNION ALL "
                               "SELECT (SELECT MIN(assessment_uuid) FROM results WHERE assessment_uuid > listed.uuid) "
                               "FROM listed WHERE listed.uuid IS NOT NULL) "
                               "SELECT uuid FROM listed WHERE uuid IS NOT NULL");
         stmt.next();)
        out.insert(stmt.text(0));
    return out;
}

std::optional<WaitingMark> TeacherDb::mark(const QString& answerId) {
    Stmt stmt = db_.query("SELECT feedback, marks FROM marks WHERE answer_id = ?", answerId);
    if (!stmt.next()) return std::nullopt;
    return WaitingMark{stmt.optText(0), stmt.real(1)};
}

void TeacherDb::setMark(const QString& answerId, double marks, const std::optional<QString>& feedback,
                        const QDateTime& at) {
    db_.execute("INSERT OR REPLACE INTO marks (answer_id, marks, feedback, at) VALUES (?, ?, ?, ?)", answerId, marks,
                feedback, isoUtc(at));
}

// ---- Materials ---------------------------------------------------------------------

QList<TMaterial> TeacherDb::materials() { return decodeAll<TMaterial>(db_.query("SELECT json, dirty FROM materials")); }

std::optional<TMaterial> TeacherDb::material(const QString& uuid) {
    return decodeOne<TMaterial>(db_.query("SELECT json, dirty FROM materials WHERE uuid = ?", uuid));
}

void TeacherDb::editMaterial(TMaterial& m, const std::optional<QString>& filePath, const std::optional<QString>& rights) {
    m.dirty = true;
    db_.execute("INSERT INTO materials (uuid, json, dirty, edits, file_path, file_rights) VALUES (?, ?, 1, 1, ?, ?) "
                "ON CONFLICT(uuid) DO UPDATE SET json = excluded.json, dirty = 1, edits = edits + 1, "
                "file_path = COALESCE(excluded.file_path, file_path), "
                "file_rights = COALESCE(excluded.file_rights, file_rights)",
                m.uuid, textOf(m.toJson()), filePath, rights);
}

void TeacherDb::dropMaterial(const QString& uuid) { db_.execute("DELETE FROM materials WHERE uuid = ?", uuid); }

// ---- Score drafts ------------------------------------------------------------------

QList<ScoreDraft> TeacherDb::scoreDrafts() {
    QList<ScoreDraft> out;
    for (Stmt stmt = db_.query("SELECT json FROM score_drafts"); stmt.next();)
        out.append(ScoreDraft::fromJson(objectOf(stmt.text(0))));
    return out;
}

std::optional<ScoreDraft> TeacherDb::scoreDraft(const QString& key) {
    Stmt stmt = db_.query("SELECT json FROM score_drafts WHERE key = ?", key);
    if (!stmt.next()) return std::nullopt;
    return ScoreDraft::fromJson(objectOf(stmt.text(0)));
}

void TeacherDb::saveScoreDraft(const ScoreDraft& draft) {
    db_.execute("INSERT INTO score_drafts (key, json) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET json = excluded.json",
                draft.key(), textOf(draft.toJson()));
}

void TeacherDb::deleteScoreDraft(const QString& key) { db_.execute("DELETE FROM score_drafts WHERE key = ?", key); }

} // namespace qb
