#include "testkit/faults.h"

#include "quillbrook/core/storage/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qb::test {

// ---- FullDisk ------------------------------------------------------------------

FullDisk::FullDisk(QString root) : root_(QDir::cleanPath(std::move(root))) { setFileCalls(this); }

FullDisk::~FullDisk() { setFileCalls(nullptr); }

bool FullDisk::under(const QString& path) const {
    const QString clean = QDir::cleanPath(path);
    return clean == root_ || clean.startsWith(root_ + QLatin1Char('/'));
}

bool FullDisk::write(const QString& path, QByteArrayView bytes) {
    if (under(path)) {
        ++refused;
        return false;
    }
    return systemFileCalls().write(path, bytes);
}

bool FullDisk::syncFile(const QString& path) { return systemFileCalls().syncFile(path); }
bool FullDisk::rename(const QString& from, const QString& to) { return systemFileCalls().rename(from, to); }
bool FullDisk::syncFolder(const QString& path) { return systemFileCalls().syncFolder(path); }

bool FullDisk::makeFolder(const QString& path) {
    if (under(path)) return false;
    return systemFileCalls().makeFolder(path);
}

bool FullDisk::remove(const QString& path) { return systemFileCalls().remove(path); }

// ---- FullDatabase --------------------------------------------------------------

FullDatabase::FullDatabase(Db& db) : db_(db) {
    const qint64 pages = db_.scalar("PRAGMA page_count").value_or(0);
    db_.script(QStringLiteral("PRAGMA max_page_count = %1;").arg(pages).toUtf8().constData());
    int filler = 0;
    for (const int size : {4000, 1000, 200, 40}) {
        try {
            while (true)
                db_.execute("INSERT INTO kv (key, value) VALUES (?1, ?2)", QStringLiteral("filler-%1").arg(++filler),
                            QString(size, u'x'));
        } catch (const DbException&) {
        }
    }
}

FullDatabase::~FullDatabase() {
    try {
        free();
    } catch (const DbException&) {
    }
}

void FullDatabase::free() {
    if (!full_ || !db_.isOpen()) return;
    full_ = false;
    db_.script("PRAGMA max_page_count = 1073741823;");
    db_.execute("DELETE FROM kv WHERE key LIKE 'filler-%'");
}

// ---- ReadOnlyFiles -------------------------------------------------------------

struct ReadOnlyFiles::Vfs {
    sqlite3_vfs vfs{};
    ReadOnlyFiles* owner = nullptr;
};

namespace {

ReadOnlyFiles* ownerOf(sqlite3_vfs* vfs) { return static_cast<ReadOnlyFiles*>(vfs->pAppData); }

int readOnlyOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    ReadOnlyFiles* owner = ownerOf(vfs);
    sqlite3_vfs* real = owner->real();
    if (name && (flags & SQLITE_OPEN_MAIN_DB) && owner->has(name)) {
        // What the real file system does for a file it may not write.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return real->xOpen(real, name, file, flags, outFlags);
}

} // namespace

ReadOnlyFiles::ReadOnlyFiles() {
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("SQLite has no file system");
    vfs_ = new Vfs;
    vfs_->vfs = *real_; // every call but xOpen goes straight to the real one
    vfs_->vfs.zName = "qb-read-only-files";
    vfs_->vfs.pAppData = this;
    vfs_->vfs.xOpen = readOnlyOpen;
    vfs_->vfs.pNext = nullptr;
    sqlite3_vfs_register(&vfs_->vfs, 1);
}

ReadOnlyFiles::~ReadOnlyFiles() {
    sqlite3_vfs_unregister(&vfs_->vfs);
    sqlite3_vfs_register(real_, 1);
    delete vfs_;
}

void ReadOnlyFiles::add(const QString& path) { paths_.insert(QFileInfo(path).absoluteFilePath()); }

bool ReadOnlyFiles::has(const char* path) const {
    return paths_.contains(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
}

// ---- FullFolder ----------------------------------------------------------------

struct FullFolder::Vfs {
    sqlite3_vfs vfs{};
};

namespace {

FullFolder* fullOwner(sqlite3_vfs* vfs) { return static_cast<FullFolder*>(vfs->pAppData); }

// The real file system's method tables, each copied once with its write
// replaced: a file opened in the full folder keeps the real layout and every
// other call. Kept for the program's life, since a file may outlive the fault.
std::vector<std::pair<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>>& fullTables() {
    static std::vector<std::pair<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>> tables;
    return tables;
}

// Only one FullFolder lives at a time; its writes count here.
FullFolder* liveFullFolder = nullptr;

int fullWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    if (liveFullFolder) ++liveFullFolder->refused;
    return SQLITE_FULL;
}

} // namespace

FullFolder::FullFolder(const QString& root) : root_(QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {
    if (liveFullFolder) throw std::runtime_error("one full folder at a time");
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("SQLite has no file system");
    vfs_ = new Vfs;
    vfs_->vfs = *real_;
    vfs_->vfs.zName = "qb-full-folder";
    vfs_->vfs.pAppData = this;
    vfs_->vfs.pNext = nullptr;
    vfs_->vfs.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FullFolder* owner = fullOwner(vfs);
        const int rc = owner->real()->xOpen(owner->real(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods || !name || !owner->under(name)) return rc;
        auto& tables = fullTables();
        auto found = std::find_if(tables.begin(), tables.end(),
                                  [&](const auto& table) { return table.first == file->pMethods; });
        if (found == tables.end()) {
            auto copy = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            copy->xWrite = fullWrite;
            tables.emplace_back(file->pMethods, std::move(copy));
            found = std::prev(tables.end());
        }
        file->pMethods = found->second.get();
        return rc;
    };
    sqlite3_vfs_register(&vfs_->vfs, 1);
    liveFullFolder = this;
}

FullFolder::~FullFolder() {
    liveFullFolder = nullptr;
    sqlite3_vfs_unregister(&vfs_->vfs);
    sqlite3_vfs_register(real_, 1);
    delete vfs_;
}

bool FullFolder::under(const char* path) const {
    const QString clean = QDir::cleanPath(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
    return clean == root_ || clean.startsWith(root_ + QLatin1Char('/'));
}

// ---- Keyrings --------------------------------------------------------------------

QCoro::Task<std::optional<QString>> ForgetfulKeyring::read(QString name) {
    ++readsOf_[name];
    if (int& blank = blanks_[name]; blank > 0) {
        --blank;
        ++reads;
        co_return std::nullopt;
    }
    auto stored = MemorySecrets::read(name);
    co_return co_await std::move(stored);
}

QCoro::Task<void> ForgetfulKeyring::write(QString name, std::optional<QString> value) {
    if (refuseWrites) throw SecretsException(refusal());
    auto stored = MemorySecrets::write(std::move(name), std::move(value));
    co_await std::move(stored);
}

SilentKeyring::~SilentKeyring() {
    for (Completer<bool>& call : pending_) call.cancel();
}

QCoro::Task<std::optional<QString>> SilentKeyring::read(QString name) {
    if (!silent) {
        auto stored = MemorySecrets::read(std::move(name));
        co_return co_await std::move(stored);
    }
    ++unanswered;
    pending_.emplace_back();
    const Completer<bool> never = pending_.back();
    co_await never.future();
    co_return std::nullopt;
}

QCoro::Task<void> SilentKeyring::write(QString name, std::optional<QString> value) {
    if (!silent) {
        auto stored = MemorySecrets::write(std::move(name), std::move(value));
        co_await std::move(stored);
        co_return;
    }
    ++unanswered;
    pending_.emplace_back();
    const Completer<bool> never = pending_.back();
    co_await never.future();
}

// ---- Damage ------------------------------------------------------------------------

void damageFile(const QString& path, qint64 offset, int count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) throw std::runtime_error("the file to damage does not open");
    file.seek(offset);
    QByteArray bytes = file.read(count);
    for (char& byte : bytes) byte = char(~uchar(byte));
    file.seek(offset);
    file.write(bytes);
    file.close();
}

} // namespace qb::test
