#include "quillbrook/core/storage/db.h"

#include <sqlite3.h>

namespace qb {
namespace {

QString sentenceFor(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("This computer's disk is full, so your work could not be saved.");
    case SQLITE_NOTADB:
        return QStringLiteral("This database could not be opened with its key.");
    case SQLITE_CORRUPT:
        return QStringLiteral("The data on this computer is damaged.");
    case SQLITE_READONLY:
        return readOnlyDatabaseSentence();
    default:
        return QStringLiteral("The data on this computer could not be read or saved.");
    }
}

} // namespace

QString readOnlyDatabaseSentence() {
    return QStringLiteral("Quillbrook cannot save on this computer: its data file is read-only. Ask whoever looks "
                          "after this computer to let Quillbrook write to its data folder.");
}

bool DbException::damaged() const noexcept {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ---- Stmt ------------------------------------------------------------------

Stmt::Stmt(Stmt&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(std::exchange(other.db_, nullptr)) {}

Stmt& Stmt::operator=(Stmt&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

void Stmt::fail(int rc) const {
    throw DbException(sentenceFor(rc), rc, QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
}

Stmt& Stmt::bind(int index, std::nullptr_t) {
    if (int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) fail(rc);
    return *this;
}

Stmt& Stmt::bindInt(int index, long long value) {
    if (int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) fail(rc);
    return *this;
}

Stmt& Stmt::bind(int index, double value) {
    if (int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) fail(rc);
    return *this;
}

Stmt& Stmt::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    if (int rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Stmt& Stmt::bind(int index, const QByteArray& value) {
    // A null QByteArray has no data pointer; SQLite would bind NULL for it,
    // but an empty blob is what was meant.
    static const char empty = 0;
    const char* data = value.isEmpty() ? &empty : value.constData();
    if (int rc = sqlite3_bind_blob64(stmt_, index, data, sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        fail(rc);
    return *this;
}

bool Stmt::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc);
}

void Stmt::run() {
    while (next()) {
    }
}

void Stmt::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Stmt::columnCount() const { return sqlite3_column_count(stmt_); }

bool Stmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Stmt::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Stmt::real(int column) const { return sqlite3_column_double(stmt_, column); }

QString Stmt::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArray Stmt::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

std::optional<QString> Stmt::optText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> Stmt::optInt64(int column) const {
    if (isNull(column)) return std::nullopt;
    return int64(column);
}

// ---- Db --------------------------------------------------------------------

Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Db::~Db() { close(); }

void Db::close() noexcept {
    // sqlite3_close_v2 waits for statements still alive before it frees the
    // connection, so a Stmt that outlives its Db does not crash.
    if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

void Db::fail(int rc, const char* what) const {
    QString detail = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (what) detail = QString::fromUtf8(what) + QStringLiteral(": ") + detail;
    throw DbException(sentenceFor(rc), rc, detail);
}

Stmt Db::prepare(std::string_view sql) {
    if (!db_) throw DbException(sentenceFor(SQLITE_MISUSE), SQLITE_MISUSE, QStringLiteral("database is closed"));
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, "prepare");
    return Stmt(stmt, db_);
}

void Db::script(const char* sql) {
    if (!db_) throw DbException(sentenceFor(SQLITE_MISUSE), SQLITE_MISUSE, QStringLiteral("database is closed"));
    if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(rc, "script");
}

int Db::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

Db::WriteMark Db::writeMark() {
    WriteMark mark;
    if (!db_) return mark;
    mark.own = sqlite3_total_changes64(db_);
    Stmt version = prepare("PRAGMA data_version");
    if (version.next()) mark.others = version.int64(0);
    return mark;
}

std::int64_t Db::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

bool Db::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

void Db::begin(bool outer) { script(outer ? "BEGIN IMMEDIATE" : "SAVEPOINT qb_nested"); }

void Db::commit(bool outer) { script(outer ? "COMMIT" : "RELEASE qb_nested"); }

void Db::rollback(bool outer) noexcept {
    if (!db_) return;
    if (outer) {
        // A failed statement may already have ended the transaction.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db_, "ROLLBACK TO qb_nested; RELEASE qb_nested", nullptr, nullptr, nullptr);
    }
}

QByteArray Db::serialize(const char* schema) const {
    if (!db_) throw DbException(sentenceFor(SQLITE_MISUSE), SQLITE_MISUSE, QStringLiteral("database is closed"));
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db_, schema, &size, 0);
    if (!data) fail(SQLITE_NOMEM, "serialize");
    QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
    sqlite3_free(data);
    return image;
}

QuickDeletes::QuickDeletes(Db& db) : db_(db) {
    Stmt current = db_.prepare("PRAGMA secure_delete");
    if (current.next()) before_ = current.int64(0);
    db_.prepare("PRAGMA secure_delete=FAST").run();
}

QuickDeletes::~QuickDeletes() {
    // 0 off, 1 on, 2 fast: the only answers the pragma gives.
    static constexpr const char* kSettings[] = {"PRAGMA secure_delete=OFF", "PRAGMA secure_delete=ON",
                                                "PRAGMA secure_delete=FAST"};
    const char* setting = kSettings[before_ >= 0 && before_ <= 2 ? before_ : 1];
    if (db_.isOpen()) sqlite3_exec(db_.handle(), setting, nullptr, nullptr, nullptr);
}

} // namespace qb
