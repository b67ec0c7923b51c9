#pragma once

// A teacher.db in a temporary folder, with a second connection to look at
// its columns as they are stored.

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/teacher/teacher_db.h"
#include "testkit/fake_clock.h"
#include "testkit/teacher_records.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

class TeacherDbTest : public ::testing::Test {
protected:
    TeacherDbTest() { open(); }

    QString path() const { return TeacherDb::pathIn(dir.path()); }
    void open() { db = std::make_unique<TeacherDb>(path(), key, clock); }
    // Another connection to the same file.
    Db raw() { return SqliteSetup::openDb(path(), key); }

    struct Columns {
        qint64 dirty = -1;
        qint64 edits = -1;
        qint64 imageChange = -1;
        bool exists() const { return dirty >= 0; }
    };
    Columns columns(const char* table, const QString& uuid) {
        Db conn = raw();
        const std::string sql = std::string("SELECT dirty, edits") +
                                (std::string(table) == "questions" ? ", image_change" : ", 0") + " FROM " + table +
                                " WHERE uuid = ?";
        Stmt stmt = conn.query(sql, uuid);
        if (!stmt.next()) return {};
        return {stmt.int64(0), stmt.int64(1), stmt.int64(2)};
    }
    Json storedJson(const char* table, const QString& uuid) {
        Db conn = raw();
        Stmt stmt = conn.query(std::string("SELECT json FROM ") + table + " WHERE uuid = ?", uuid);
        return stmt.next() ? parseJson(stmt.text(0).toUtf8()) : Json();
    }
    QMap<QString, int> pendingFlags(const QString& uuid) {
        Db conn = raw();
        QMap<QString, int> out;
        for (Stmt s = conn.query("SELECT key, pending FROM question_pictures WHERE uuid = ?", uuid); s.next();)
            out.insert(s.text(0), s.int32(1));
        return out;
    }

    QTemporaryDir dir;
    FakeClock clock;
    QByteArray key = QbCrypto::randomBytes(32);
    std::unique_ptr<TeacherDb> db;
};

} // namespace qb::test
