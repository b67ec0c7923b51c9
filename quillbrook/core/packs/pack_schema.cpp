#include "quillbrook/core/packs/pack_schema.h"

#include "quillbrook/core/storage/db.h"

#include <QSet>

#include <array>

namespace qb::PackSchema {

const char* const kScript = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS papers (
  id INTEGER PRIMARY KEY, exam_body TEXT, year INTEGER, series TEXT, paper_number INTEGER);
CREATE TABLE IF NOT EXISTS topics (id INTEGER PRIMARY KEY, subject_id INTEGER, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS questions (
  id INTEGER PRIMARY KEY, paper_id INTEGER, question_number INTEGER, class_level TEXT,
  content_version INTEGER NOT NULL DEFAULT 1, stem_qbm TEXT NOT NULL, instruction_qbm TEXT,
  passage_title TEXT, passage_body TEXT, summary_qbm TEXT, detailed_qbm TEXT, tip_qbm TEXT,
  deleted INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS question_topics (
  question_id INTEGER NOT NULL, topic_id INTEGER NOT NULL, PRIMARY KEY (question_id, topic_id));
CREATE TABLE IF NOT EXISTS options (
  question_id INTEGER NOT NULL, label TEXT NOT NULL, body_qbm TEXT NOT NULL,
  is_correct INTEGER NOT NULL DEFAULT 0, why_wrong_qbm TEXT, PRIMARY KEY (question_id, label));
CREATE TABLE IF NOT EXISTS assets (
  question_id INTEGER NOT NULL, key TEXT NOT NULL, alt TEXT, bytes BLOB, PRIMARY KEY (question_id, key));
CREATE TABLE IF NOT EXISTS lessons (
  id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, topic_id INTEGER, class_level TEXT, title TEXT NOT NULL,
  intro TEXT, body_json TEXT, deleted INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS theory_questions (id INTEGER PRIMARY KEY, topic_id INTEGER, json TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS questions_by_paper ON questions (paper_id);
CREATE INDEX IF NOT EXISTS questions_live ON questions (deleted, id, paper_id, class_level);
CREATE INDEX IF NOT EXISTS question_topics_by_topic ON question_topics (topic_id);
CREATE INDEX IF NOT EXISTS lessons_by_uuid ON lessons (uuid);
CREATE INDEX IF NOT EXISTS theory_by_topic ON theory_questions (topic_id);
)sql";

namespace {

constexpr const char* kMeta[] = {"key", "value", nullptr};
constexpr const char* kPapers[] = {"id", "exam_body", "year", "series", "paper_number", nullptr};
constexpr const char* kTopics[] = {"id", "subject_id", "name", nullptr};
constexpr const char* kQuestions[] = {"id", "paper_id", "question_number", "class_level", "content_version",
                                      "stem_qbm", "instruction_qbm", "passage_title", "passage_body",
                                      "summary_qbm", "detailed_qbm", "tip_qbm", "deleted", nullptr};
constexpr const char* kQuestionTopics[] = {"question_id", "topic_id", nullptr};
constexpr const char* kOptions[] = {"question_id", "label", "body_qbm", "is_correct", "why_wrong_qbm", nullptr};
constexpr const char* kAssets[] = {"question_id", "key", "alt", "bytes", nullptr};
constexpr const char* kLessons[] = {"id", "uuid", "topic_id", "class_level", "title", "intro", "body_json",
                                    "deleted", nullptr};
constexpr const char* kTheory[] = {"id", "topic_id", "json", nullptr};

// Parents before their parts, so the clears run before the parts arrive.
constexpr std::array<Table, 9> kTables = {{
    {"meta", kMeta, nullptr,
     // The kind and version are the installer's to write, from the manifest.
     "INSERT OR REPLACE INTO target.meta (key, value) SELECT key, value FROM main.meta "
     "WHERE key NOT IN ('kind', 'version')"},
    {"papers", kPapers, nullptr,
     "INSERT OR REPLACE INTO target.papers (id, exam_body, year, series, paper_number) "
     "SELECT id, exam_body, year, series, paper_number FROM main.papers"},
    {"topics", kTopics, nullptr,
     "INSERT OR REPLACE INTO target.topics (id, subject_id, name) SELECT id, subject_id, name FROM main.topics"},
    {"questions", kQuestions, nullptr,
     "INSERT OR REPLACE INTO target.questions (id, paper_id, question_number, class_level, content_version, "
     "stem_qbm, instruction_qbm, passage_title, passage_body, summary_qbm, detailed_qbm, tip_qbm, deleted) "
     "SELECT id, paper_id, question_number, class_level, content_version, stem_qbm, instruction_qbm, "
     "passage_title, passage_body, summary_qbm, detailed_qbm, tip_qbm, deleted FROM main.questions"},
    {"question_topics", kQuestionTopics,
     "DELETE FROM target.question_topics WHERE question_id IN (SELECT id FROM main.questions)",
     "INSERT OR REPLACE INTO target.question_topics (question_id, topic_id) "
     "SELECT question_id, topic_id FROM main.question_topics"},
    {"options", kOptions, "DELETE FROM target.options WHERE question_id IN (SELECT id FROM main.questions)",
     "INSERT OR REPLACE INTO target.options (question_id, label, body_qbm, is_correct, why_wrong_qbm) "
     "SELECT question_id, label, body_qbm, is_correct, why_wrong_qbm FROM main.options"},
    {"assets", kAssets, "DELETE FROM target.assets WHERE question_id IN (SELECT id FROM main.questions)",
     "INSERT OR REPLACE INTO target.assets (question_id, key, alt, bytes) "
     "SELECT question_id, key, alt, bytes FROM main.assets ORDER BY rowid"},
    {"lessons", kLessons, nullptr,
     "INSERT OR REPLACE INTO target.lessons (id, uuid, topic_id, class_level, title, intro, body_json, deleted) "
     "SELECT id, uuid, topic_id, class_level, title, intro, body_json, deleted FROM main.lessons"},
    {"theory_questions", kTheory, nullptr,
     "INSERT OR REPLACE INTO target.theory_questions (id, topic_id, json) "
     "SELECT id, topic_id, json FROM main.theory_questions"},
}};

} // namespace

std::span<const Table> tables() { return kTables; }

bool hasTable(Db& db, const char* table) {
    return db.scalar("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                     QString::fromLatin1(table))
               .value_or(0)
           > 0;
}

bool fits(Db& db, bool allTables) {
    for (const Table& table : kTables) {
        Stmt columns = db.query("SELECT name FROM pragma_table_info(?1, 'main')", QString::fromLatin1(table.name));
        QSet<QString> present;
        while (columns.next()) present.insert(columns.text(0));
        if (present.isEmpty()) {
            if (allTables) return false;
            continue;
        }
        for (const char* const* column = table.columns; *column; ++column)
            if (!present.contains(QString::fromLatin1(*column))) return false;
    }
    return true;
}

bool isValidKind(QStringView kind) {
    if (kind.isEmpty() || kind.size() > 32) return false;
    for (QChar c : kind) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-')) return false;
    }
    return true;
}

QString fileName(qint64 subjectId, QStringView kind) {
    Q_ASSERT(subjectId > 0 && isValidKind(kind));
    return QStringLiteral("pack_") + QString::number(subjectId) + u'_' + kind.toString() + QStringLiteral(".db");
}

bool parseFileName(QStringView name, qint64* subjectId, QString* kind) {
    if (!name.startsWith(u"pack_") || !name.endsWith(u".db")) return false;
    const QStringView middle = name.sliced(5, name.size() - 5 - 3);
    const qsizetype split = middle.indexOf(u'_');
    if (split <= 0) return false;
    const QStringView digits = middle.first(split);
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127) return false;
    if (digits.size() > 18 || digits.startsWith(u'0')) return false;
    const QStringView kindPart = middle.sliced(split + 1);
    if (!isValidKind(kindPart)) return false;
    *subjectId = digits.toLongLong();
    *kind = kindPart.toString();
    return true;
}

} // namespace qb::PackSchema
