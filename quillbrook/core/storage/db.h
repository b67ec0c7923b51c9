#pragma once

#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

// A database failure. message() is a sentence for the user; code() is
// SQLite's result code and detail() SQLite's own text, for the log. Neither
// ever holds a key or a bound value.
class DbException : public QbException {
public:
    DbException(QString message, int code, QString detail)
        : QbException(std::move(message)), code_(code), detail_(std::move(detail)) {}

    int code() const noexcept { return code_; }
    const QString& detail() const noexcept { return detail_; }
    // The file is not a database its key opens, or its pages do not read
    // back as written: what a key that is known to be right meets in a
    // damaged file.
    bool damaged() const noexcept;

private:
    int code_;
    QString detail_;
};

// What a database that cannot be written says.
QString readOnlyDatabaseSentence();

class Db;

// One prepared statement. Values go in only through bind(); SQL text is
// always a constant of the program, never pasted together from values.
class Stmt {
public:
    Stmt() = default;
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&& other) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    // Binds by 1-based position. std::nullopt and nullptr bind NULL; QString
    // binds UTF-8 text, QByteArray a blob, bool 0 or 1.
    Stmt& bind(int index, std::nullptr_t);
    Stmt& bind(int index, std::nullopt_t) { return bind(index, nullptr); }
    template <std::integral T>
    Stmt& bind(int index, T value) {
        return bindInt(index, static_cast<long long>(value));
    }
    Stmt& bind(int index, double value);
    Stmt& bind(int index, const QString& value);
    Stmt& bind(int index, const char* value) = delete; // say QString or QByteArray
    Stmt& bind(int index, const QByteArray& value);
    template <class T>
    Stmt& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    template <class... Args>
    Stmt& bindAll(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // Steps once: true when a row is ready to read, false when done.
    bool next();
    // Runs to the end, ignoring rows.
    void run();
    // Rewinds for another run with new bindings.
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    int int32(int column) const { return int(int64(column)); }
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    std::optional<QString> optText(int column) const;
    std::optional<std::int64_t> optInt64(int column) const;

private:
    Stmt(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}
    Stmt& bindInt(int index, long long value);
    [[noreturn]] void fail(int rc) const;
    friend class Db;

    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

// An open SQLite connection (SQLCipher). Move-only; closes on destruction.
// Opened through SqliteSetup, which keys it.
class Db {
public:
    Db() = default;
    explicit Db(sqlite3* handle) : db_(handle) {}
    Db(Db&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    bool isOpen() const { return db_ != nullptr; }
    void close() noexcept;
    sqlite3* handle() const { return db_; }

    Stmt prepare(std::string_view sql);

    // Prepares `sql`, binds `args` in order and returns the statement, ready
    // for next().
    template <class... Args>
    Stmt query(std::string_view sql, const Args&... args) {
        Stmt stmt = prepare(sql);
        stmt.bindAll(args...);
        return stmt;
    }

    // Runs one statement with `args` to the end; returns the rows it changed.
    template <class... Args>
    int execute(std::string_view sql, const Args&... args) {
        query(sql, args...).run();
        return changes();
    }

    // The first column of the first row as an integer, or nullopt when there
    // is no row or it is NULL.
    template <class... Args>
    std::optional<std::int64_t> scalar(std::string_view sql, const Args&... args) {
        Stmt stmt = query(sql, args...);
        if (!stmt.next()) return std::nullopt;
        return stmt.optInt64(0);
    }

    // Runs a fixed script of statements that take no values (schema set-up).
    void script(const char* sql);

    int changes() const;
    std::int64_t lastInsertRowId() const;

    // How far writing to the file has gone: the rows this connection's
    // statements have changed since it opened (a later rollback does not
    // take them off) and the file's commits by other connections. Two equal
    // marks mean nothing was written between them.
    struct WriteMark {
        std::int64_t own = 0;
        std::int64_t others = 0;
        bool operator==(const WriteMark&) const = default;
    };
    WriteMark writeMark();
    bool inTransaction() const;

    // Runs fn inside a transaction: committed when fn returns, rolled back
    // when it throws (and the exception passes on). Nested calls become
    // savepoints, so an inner failure undoes only the inner work when caught.
    template <class F>
    auto transact(F&& fn) -> decltype(fn()) {
        const bool outer = !inTransaction();
        begin(outer);
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                std::forward<F>(fn)();
                commit(outer);
            } else {
                auto result = std::forward<F>(fn)();
                commit(outer);
                return result;
            }
        } catch (...) {
            rollback(outer);
            throw;
        }
    }

    // The database's image, for a database held in memory.
    QByteArray serialize(const char* schema = "main") const;

    [[noreturn]] void fail(int rc, const char* what = nullptr) const;

private:
    void begin(bool outer);
    void commit(bool outer);
    void rollback(bool outer) noexcept;

    sqlite3* db_ = nullptr;
};

// While it lives, deletes on `db` zero what they remove only on pages they
// write anyway (SQLite's secure_delete=FAST), where SQLCipher's own setting
// zeroes every page a delete frees too: a large delete then writes each
// freed page twice more (into the journal, then the file). For deletes of
// what is kept elsewhere all the same (sittings the service has taken);
// their freed pages keep the old content, encrypted, until reused or the
// file is vacuumed. The connection's setting is back when it ends.
class QuickDeletes {
public:
    explicit QuickDeletes(Db& db);
    ~QuickDeletes();
    QuickDeletes(const QuickDeletes&) = delete;
    QuickDeletes& operator=(const QuickDeletes&) = delete;

private:
    Db& db_;
    std::int64_t before_ = 1;
};

} // namespace qb
