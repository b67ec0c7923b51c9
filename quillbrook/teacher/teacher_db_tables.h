#pragma once

// The SQL of teacher.db shared by the record store and the sync bookkeeping.

#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/db.h"

#include <QByteArrayView>
#include <QString>

#include <string>

namespace qb {

namespace teacherdb {

// One of the three record tables (questions, assessments, materials): its
// statements are fixed texts made once from the table's fixed name.
struct RecordTable {
    explicit RecordTable(const char* name);

    QString name;
    std::string selectRow;   // json, edits, dirty WHERE uuid = ?
    std::string selectDirty; // json, edits ... WHERE dirty = 1
    std::string updateAnswer; // json = ?, dirty = ? WHERE uuid = ?
    std::string updateJson;   // json = ? WHERE uuid = ?
    std::string moveRow;      // uuid = ?, json = ?, dirty = ? WHERE uuid = ?
    std::string deleteRow;
    // Checks that json decodes as the table's record (JsonError otherwise).
    void check(const Json& json) const;
};

// Decodes a json column: a JSON object, or JsonError.
Json objectOf(QByteArrayView text);
Json objectOf(const QString& text);
// The same, read from the statement's column as the UTF-8 SQLite holds.
Json objectAt(const Stmt& stmt, int column);
QString textOf(const Json& json);

} // namespace teacherdb

} // namespace qb
