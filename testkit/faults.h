#pragma once

#include "quillbrook/core/completer.h"
#include "quillbrook/core/durable_file.h"
#include "testkit/memory_secrets.h"

#include <QSet>
#include <QString>

#include <vector>

struct sqlite3_vfs;

namespace qb {
class Db;
}

namespace qb::test {

// A disk that is full under `root`: while it lives, every whole-file write
// and every folder made there fails, as on a full disk; everything else goes
// to the real disk.
class FullDisk : public FileCalls {
public:
    explicit FullDisk(QString root);
    ~FullDisk() override;
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool write(const QString& path, QByteArrayView bytes) override;
    bool syncFile(const QString& path) override;
    bool rename(const QString& from, const QString& to) override;
    bool syncFolder(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool remove(const QString& path) override;

    // Failed writes so far.
    int refused = 0;

private:
    bool under(const QString& path) const;
    QString root_;
};

// A database on a disk that has filled up: while it lives the file cannot
// grow by a page and the room its pages still had is taken, so a write that
// needs room fails with SQLite's "database or disk is full". free() gives
// the room back, as when the student deletes something.
class FullDatabase {
public:
    explicit FullDatabase(Db& db);
    ~FullDatabase();
    FullDatabase(const FullDatabase&) = delete;
    FullDatabase& operator=(const FullDatabase&) = delete;

    void free();

private:
    Db& db_;
    bool full_ = true;
};

// Database files SQLite may only read, as when the system write-protects
// them (which a test running as root cannot arrange with permissions).
// While it lives, SQLite's default file system opens the files added here
// read-only, the way it does a file it may not write.
class ReadOnlyFiles {
public:
    ReadOnlyFiles();
    ~ReadOnlyFiles();
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

    void add(const QString& path);
    bool has(const char* path) const;
    sqlite3_vfs* real() const { return real_; }

private:
    QSet<QString> paths_;
    sqlite3_vfs* real_ = nullptr;
    struct Vfs;
    Vfs* vfs_ = nullptr;
};

// A disk with no room left under a folder, as SQLite meets it: while it
// lives, every database or journal opened there through SQLite's default
// file system fails each write with "database or disk is full". Reads and
// files elsewhere are untouched.
class FullFolder {
public:
    explicit FullFolder(const QString& root);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool under(const char* path) const;
    sqlite3_vfs* real() const { return real_; }
    // Writes refused so far.
    int refused = 0;

private:
    QString root_;
    sqlite3_vfs* real_ = nullptr;
    struct Vfs;
    Vfs* vfs_ = nullptr;
};

// A credential store that answers "no entry" for a name it holds, for a
// number of asks, as a keyring that has just started does; or loses the
// entry for good (values.remove).
class ForgetfulKeyring : public MemorySecrets {
public:
    QCoro::Task<std::optional<QString>> read(QString name) override;
    // While set, every write fails with SecretsException, as a keyring that
    // refuses the change.
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;
    bool refuseWrites = false;
    static QString refusal() { return QStringLiteral("The system keyring refused the change."); }

    // The next `asks` reads of `name` answer none, whatever is stored.
    void forgetFor(const QString& name, int asks) { blanks_[name] = asks; }
    // Reads of `name` so far.
    int readsOf(const QString& name) const { return readsOf_.value(name); }

private:
    QHash<QString, int> blanks_;
    QHash<QString, int> readsOf_;
};

// A credential store that never answers while `silent`, as one whose
// unlock prompt nobody answers; its unanswered calls end (with none) only
// when it is destroyed. Once not silent it answers from memory.
class SilentKeyring : public MemorySecrets {
public:
    ~SilentKeyring() override;
    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;
    bool silent = true;
    int unanswered = 0;

private:
    std::vector<Completer<bool>> pending_;
};

// Overwrites `count` bytes of the file at `offset` with their complement.
void damageFile(const QString& path, qint64 offset, int count);

} // namespace qb::test
