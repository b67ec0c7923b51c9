#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace qb {

class Db;

// The tables of a content pack's database, shared by the installed packs,
// the images inside pack files and deltas (a delta is an image of the same
// schema holding only what changed).
//
//   meta (key, value): "subject", "subject_code", "kind", "version"
//   papers, topics, questions, question_topics, options, assets: past questions
//   lessons, theory_questions: the lessons and their written questions
//
// "deleted" flags carry deletions, so a delta never has to remove rows.
namespace PackSchema {

// The schema as a script of CREATE statements (for building images).
extern const char* const kScript;

// One table of the schema, with the statements that apply a delta's rows
// from the image (schema "main") to the installed database (attached as
// "target"). Every SQL text here is a constant: table and column names never
// come from the pack.
struct Table {
    const char* name;
    const char* const* columns; // null-terminated: what every image must have
    // Run before `apply` when the delta carries questions: a question in a
    // delta comes whole, so its old options, topics and pictures go first.
    // Null for tables that are not a question's parts.
    const char* clear;
    const char* apply;          // INSERT OR REPLACE INTO target.<t> ... FROM main.<t>
};
std::span<const Table> tables();

// True when the database's schema "main" holds every table of the pack
// schema with at least its columns. With `allTables` false absent tables are
// allowed (a delta carries only what changed), but those present must still
// have their columns.
bool fits(Db& db, bool allTables);

// Whether schema "main" of `db` has the table.
bool hasTable(Db& db, const char* table);

// A pack kind is free text from the manifest, but it becomes part of a file
// name: only 1 to 32 of a-z, 0-9, "_" and "-".
bool isValidKind(QStringView kind);

// "pack_<subject id>_<kind>.db": the installed database of one subject and
// kind. Only for a positive subject id and a valid kind.
QString fileName(qint64 subjectId, QStringView kind);

// Reads a file name of that form back; false for anything else.
bool parseFileName(QStringView name, qint64* subjectId, QString* kind);

} // namespace PackSchema

} // namespace qb
