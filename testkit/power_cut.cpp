#include "testkit/power_cut.h"

#include "quillbrook/core/storage/sqlite_forward.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace qb::test {

// ---- The SQLite shim ---------------------------------------------------------------

struct PowerCutDisk::Vfs {
    sqlite3_vfs vfs{};
    PowerCutDisk* disk = nullptr;
};

namespace {

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    PowerCutDisk* disk;
    int node;          // -1: not watched (outside root, or a nameless temporary file)
    bool folderSync;   // the real file system syncs the folder at the first sync, as it does for new journals
    std::string* path;
};

PowerCutDisk* diskOf(sqlite3_vfs* vfs) { return static_cast<PowerCutDisk*>(vfs->pAppData); }
sqlite3_vfs* realVfs();
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }
using Forward = qb::ForwardingFile<real>;

sqlite3_vfs* realOne = nullptr;
sqlite3_vfs* realVfs() { return realOne; }

int xClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods->xClose(real(f));
    delete shim(f)->path;
    return rc;
}
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    ShimFile* s = shim(f);
    if (s->node >= 0 && !s->disk->fileWrite(s->node, buf, amount, offset)) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    ShimFile* s = shim(f);
    if (s->node >= 0 && !s->disk->fileTruncate(s->node, size)) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    ShimFile* s = shim(f);
    if (s->node >= 0 && !s->disk->fileSync(s->node)) return SQLITE_IOERR_FSYNC;
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK && s->node >= 0 && s->folderSync) {
        s->folderSync = false;
        if (!s->disk->folderSyncOf(s->path->c_str())) return SQLITE_IOERR_DIR_FSYNC;
    }
    return rc;
}
const sqlite3_io_methods kIo = [] {
    // Shared memory for WAL; no memory-mapped reads, so every write passes here.
    sqlite3_io_methods io = Forward::methods(2);
    io.xClose = xClose;
    io.xWrite = xWrite;
    io.xTruncate = xTruncate;
    io.xSync = xSync;
    return io;
}();

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = shim(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->disk = diskOf(vfs);
    file->node = -1;
    file->path = nullptr;
    const int type = flags & 0x0FFFFF00;
    file->folderSync = (flags & SQLITE_OPEN_CREATE)
                       && (type == SQLITE_OPEN_MAIN_JOURNAL || type == SQLITE_OPEN_SUPER_JOURNAL
                           || type == SQLITE_OPEN_WAL);
    std::memset(file->real, 0, size_t(realVfs()->szOsFile));
    f->pMethods = nullptr;
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE)) {
        file->node = file->disk->openNode(name, flags & SQLITE_OPEN_CREATE);
        if (file->node == -2) return SQLITE_CANTOPEN;
    }
    const int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
    // SQLite calls xClose after a failed open only when pMethods is set.
    file->base.pMethods = file->real->pMethods ? &kIo : nullptr;
    if (file->base.pMethods) file->path = new std::string(name ? name : "");
    return rc;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutDisk* disk = diskOf(vfs);
    if (!disk->recordUnlink(name)) return SQLITE_IOERR_DELETE;
    const int rc = realVfs()->xDelete(realVfs(), name, syncDir);
    if (rc == SQLITE_OK && (syncDir & 1) && !disk->folderSyncOf(name)) return SQLITE_IOERR_DIR_FSYNC;
    return rc;
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs()->xDlOpen(realVfs(), name); }
void xDlError(sqlite3_vfs*, int n, char* out) { realVfs()->xDlError(realVfs(), n, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return realVfs()->xDlSym(realVfs(), handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) { realVfs()->xDlClose(realVfs(), handle); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return realVfs()->xRandomness(realVfs(), n, out); }
int xSleep(sqlite3_vfs*, int us) { return realVfs()->xSleep(realVfs(), us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs()->xCurrentTime(realVfs(), out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs()->xGetLastError(realVfs(), n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

QString clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

// ---- The disk ------------------------------------------------------------------------

PowerCutDisk::PowerCutDisk(const QString& root) {
    QDir().mkpath(root);
    root_ = QFileInfo(root).canonicalFilePath();
    addNode(true);
    snapshot(0, root_);

    sqlite3_initialize();
    real_ = sqlite3_vfs_find("unix");
    if (!real_) throw std::runtime_error("no unix file system in SQLite");
    realOne = real_;
    vfs_ = new Vfs;
    sqlite3_vfs& v = vfs_->vfs;
    v.iVersion = 2;
    v.szOsFile = int(sizeof(ShimFile)) + real_->szOsFile;
    v.mxPathname = real_->mxPathname;
    v.zName = "qb-power-cut";
    v.pAppData = this;
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xDlOpen = xDlOpen;
    v.xDlError = xDlError;
    v.xDlSym = xDlSym;
    v.xDlClose = xDlClose;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    v.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
    setFileCalls(this);
}

PowerCutDisk::~PowerCutDisk() {
    setFileCalls(nullptr);
    sqlite3_vfs_unregister(&vfs_->vfs);
    sqlite3_vfs_register(real_, 1);
    delete vfs_;
}

void PowerCutDisk::snapshot(int node, const QString& path) {
    const QDir dir(path);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const int child = addNode(info.isDir());
        nodes_[size_t(node)].entries.insert(info.fileName(), child);
        nodes_[size_t(node)].baseEntries.insert(info.fileName(), child);
        if (info.isDir()) {
            snapshot(child, info.filePath());
        } else {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly)) nodes_[size_t(child)].base = file.readAll();
        }
    }
}

int PowerCutDisk::addNode(bool folder) {
    Node node;
    node.folder = folder;
    nodes_.push_back(std::move(node));
    return int(nodes_.size()) - 1;
}

std::optional<std::pair<int, QString>> PowerCutDisk::parentOf(const QString& path) const {
    const QString full = clean(path);
    if (!full.startsWith(root_ + QLatin1Char('/'))) return std::nullopt;
    const int slash = int(full.lastIndexOf(QLatin1Char('/')));
    const int parent = resolve(full.left(slash));
    if (parent < 0 || !nodes_[size_t(parent)].folder) return std::nullopt;
    return std::make_pair(parent, full.mid(slash + 1));
}

int PowerCutDisk::resolve(const QString& path) const {
    const QString full = clean(path);
    if (full == root_) return 0;
    if (!full.startsWith(root_ + QLatin1Char('/'))) return -1;
    int node = 0;
    for (const QString& part : full.mid(root_.size() + 1).split(QLatin1Char('/'))) {
        const auto found = nodes_[size_t(node)].entries.constFind(part);
        if (found == nodes_[size_t(node)].entries.constEnd()) return -1;
        node = *found;
    }
    return node;
}

int PowerCutDisk::adoptStray(const QString& path) {
    const auto parent = parentOf(path);
    if (!parent || !QFileInfo(path).isFile()) return -1;
    const int node = addNode(false);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) nodes_[size_t(node)].base = file.readAll();
    nodes_[size_t(parent->first)].entries.insert(parent->second, node);
    nodes_[size_t(parent->first)].baseEntries.insert(parent->second, node);
    // A download is streamed to its part file by the network layer, around
    // the seams; it is taken here as it stands when it is synced, before it is
    // renamed into place. Any other file met only at its sync is a stray.
    if (!path.endsWith(QStringLiteral(".part"))) strays_.append(clean(path).mid(root_.size() + 1));
    return node;
}

void PowerCutDisk::log(int node, Op op) {
    Node& n = nodes_[size_t(node)];
    switch (op.kind) {
    case OpKind::Link: n.entries.insert(op.name, op.child); break;
    case OpKind::Unlink: n.entries.remove(op.name); break;
    case OpKind::Rename: {
        const int moved = n.entries.take(op.name);
        n.entries.insert(op.other, moved);
        break;
    }
    default: break;
    }
    n.ops.append(int(log_.size()));
    log_.push_back(std::move(op));
}

bool PowerCutDisk::eventPoint() {
    if (cut_) return false;
    if (++events_ == killAt_) {
        cut_ = true;
        --events_;
        return false;
    }
    return true;
}

bool PowerCutDisk::syncPoint() {
    if (!eventPoint()) return false;
    if (++syncs_ == cutAt_) {
        cut_ = true;
        --syncs_;
        return false;
    }
    return true;
}

void PowerCutDisk::cutAt(int sync) {
    QMutexLocker lock(&mutex_);
    cutAt_ = sync;
}

void PowerCutDisk::killAt(int event) {
    QMutexLocker lock(&mutex_);
    killAt_ = event;
}

int PowerCutDisk::events() const {
    QMutexLocker lock(&mutex_);
    return events_;
}

int PowerCutDisk::syncs() const {
    QMutexLocker lock(&mutex_);
    return syncs_;
}

bool PowerCutDisk::isCut() const {
    QMutexLocker lock(&mutex_);
    return cut_;
}

bool PowerCutDisk::alive() const { return !isCut(); }

QStringList PowerCutDisk::strays() const {
    QMutexLocker lock(&mutex_);
    return strays_;
}

// ---- Recording -------------------------------------------------------------------------

int PowerCutDisk::openNode(const char* path, bool create) {
    QMutexLocker lock(&mutex_);
    const QString name = QFile::decodeName(path);
    const int known = resolve(name);
    if (known >= 0) return known;
    const auto parent = parentOf(name);
    if (!parent) return -1;
    if (cut_) return -2;
    if (QFileInfo::exists(name)) return adoptStray(name);
    if (!create) return -1;
    if (!eventPoint()) return -2;
    const int node = addNode(false);
    log(parent->first, Op{OpKind::Link, 0, {}, parent->second, {}, node});
    return node;
}

bool PowerCutDisk::fileWrite(int node, const void* data, int amount, qint64 offset) {
    QMutexLocker lock(&mutex_);
    if (!eventPoint()) return false;
    log(node, Op{OpKind::Write, offset, QByteArray(static_cast<const char*>(data), amount)});
    return true;
}

bool PowerCutDisk::fileTruncate(int node, qint64 size) {
    QMutexLocker lock(&mutex_);
    if (!eventPoint()) return false;
    log(node, Op{OpKind::Truncate, size});
    return true;
}

bool PowerCutDisk::fileSync(int node) {
    QMutexLocker lock(&mutex_);
    if (!syncPoint()) return false;
    nodes_[size_t(node)].syncedBefore = int(log_.size());
    return true;
}

bool PowerCutDisk::recordUnlink(const char* path) {
    QMutexLocker lock(&mutex_);
    const auto parent = parentOf(QFile::decodeName(path));
    if (!parent) return true;
    if (!eventPoint()) return false;
    if (nodes_[size_t(parent->first)].entries.contains(parent->second))
        log(parent->first, Op{OpKind::Unlink, 0, {}, parent->second});
    return true;
}

bool PowerCutDisk::folderSyncOf(const char* path) {
    QMutexLocker lock(&mutex_);
    const auto parent = parentOf(QFile::decodeName(path));
    if (!parent) return !cut_;
    if (!syncPoint()) return false;
    nodes_[size_t(parent->first)].syncedBefore = int(log_.size());
    return true;
}

bool PowerCutDisk::write(const QString& path, QByteArrayView bytes) {
    {
        QMutexLocker lock(&mutex_);
        if (cut_) return false;
        if (const auto parent = parentOf(path)) {
            if (!eventPoint()) return false;
            int node = resolve(path);
            if (node < 0) {
                node = addNode(false);
                log(parent->first, Op{OpKind::Link, 0, {}, parent->second, {}, node});
            }
            log(node, Op{OpKind::Truncate, 0});
            log(node, Op{OpKind::Write, 0, bytes.toByteArray()});
        } else if (clean(path).startsWith(root_ + QLatin1Char('/'))) {
            strays_.append(clean(path).mid(root_.size() + 1)); // in a folder made around the seams
        }
    }
    return systemFileCalls().write(path, bytes);
}

bool PowerCutDisk::syncFile(const QString& path) {
    {
        QMutexLocker lock(&mutex_);
        int node = resolve(path);
        if (node < 0 && parentOf(path)) node = adoptStray(path);
        if (node >= 0) {
            if (!syncPoint()) return false;
            nodes_[size_t(node)].syncedBefore = int(log_.size());
        } else if (cut_) {
            return false;
        }
    }
    return systemFileCalls().syncFile(path);
}

bool PowerCutDisk::syncFolder(const QString& path) {
    {
        QMutexLocker lock(&mutex_);
        const int node = resolve(path);
        if (node >= 0) {
            if (!syncPoint()) return false;
            nodes_[size_t(node)].syncedBefore = int(log_.size());
        } else if (cut_) {
            return false;
        }
    }
    return systemFileCalls().syncFolder(path);
}

bool PowerCutDisk::rename(const QString& from, const QString& to) {
    {
        QMutexLocker lock(&mutex_);
        if (cut_) return false;
        const auto source = parentOf(from);
        const auto target = parentOf(to);
        const int node = resolve(from);
        if (source && target && node >= 0) {
            if (!eventPoint()) return false;
            if (source->first == target->first) {
                log(source->first, Op{OpKind::Rename, 0, {}, source->second, target->second});
            } else {
                log(target->first, Op{OpKind::Link, 0, {}, target->second, {}, node});
                log(source->first, Op{OpKind::Unlink, 0, {}, source->second});
            }
        }
    }
    return systemFileCalls().rename(from, to);
}

bool PowerCutDisk::makeFolder(const QString& path) {
    {
        QMutexLocker lock(&mutex_);
        if (cut_) return false;
        if (const auto parent = parentOf(path); parent && resolve(path) < 0 && !QFileInfo::exists(path)) {
            if (!eventPoint()) return false;
            const int node = addNode(true);
            log(parent->first, Op{OpKind::Link, 0, {}, parent->second, {}, node});
        }
    }
    return systemFileCalls().makeFolder(path);
}

bool PowerCutDisk::remove(const QString& path) {
    {
        QMutexLocker lock(&mutex_);
        if (cut_) return false;
        if (const auto parent = parentOf(path); parent && nodes_[size_t(parent->first)].entries.contains(parent->second)) {
            if (!eventPoint()) return false;
            log(parent->first, Op{OpKind::Unlink, 0, {}, parent->second});
        }
    }
    return systemFileCalls().remove(path);
}

// ---- After the cut ----------------------------------------------------------------------

QByteArray PowerCutDisk::fileAt(const Node& node, int bound, std::optional<quint32>* tornSeed) const {
    QByteArray bytes = node.base;
    auto apply = [&](const Op& op, const std::vector<bool>* sectors) {
        if (op.kind == OpKind::Truncate) {
            bytes.resize(qsizetype(op.offset), '\0');
            return;
        }
        const qint64 end = op.offset + op.data.size();
        if (!sectors && bytes.size() < end) bytes.resize(qsizetype(end), '\0');
        for (qint64 at = 0; at < op.data.size(); ++at) {
            const qint64 where = op.offset + at;
            if (sectors && !(*sectors)[size_t(where / 512 - op.offset / 512)]) continue;
            if (bytes.size() <= where) bytes.resize(qsizetype(where + 1), '\0');
            bytes[qsizetype(where)] = op.data[qsizetype(at)];
        }
    };
    for (const int index : node.ops) {
        const Op& op = log_[size_t(index)];
        if (index < bound) {
            apply(op, nullptr);
            continue;
        }
        // The first change that did not make it may have reached the disk in
        // part: some of its sectors, in any order.
        if (tornSeed && *tornSeed && op.kind == OpKind::Write && !op.data.isEmpty()) {
            std::mt19937 random(**tornSeed + quint32(index));
            const qint64 count = (op.offset + op.data.size() - 1) / 512 - op.offset / 512 + 1;
            std::vector<bool> sectors(static_cast<size_t>(count), false);
            for (size_t s = 0; s < sectors.size(); ++s) sectors[s] = random() % 2 == 0;
            apply(op, &sectors);
        }
        break;
    }
    return bytes;
}

QMap<QString, int> PowerCutDisk::entriesAt(const Node& node, int bound) const {
    QMap<QString, int> entries = node.baseEntries;
    for (const int index : node.ops) {
        if (index >= bound) break;
        const Op& op = log_[size_t(index)];
        switch (op.kind) {
        case OpKind::Link: entries.insert(op.name, op.child); break;
        case OpKind::Unlink: entries.remove(op.name); break;
        case OpKind::Rename:
            if (entries.contains(op.name)) entries.insert(op.other, entries.take(op.name));
            break;
        default: break;
        }
    }
    return entries;
}

void PowerCutDisk::surviveNode(int node, const QString& path, int prefix, std::optional<quint32>* tornSeed) const {
    const Node& n = nodes_[size_t(node)];
    QDir().mkpath(path);
    const QMap<QString, int> entries = entriesAt(n, std::max(n.syncedBefore, prefix));
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const Node& child = nodes_[size_t(it.value())];
        const QString childPath = QDir(path).filePath(it.key());
        if (child.folder) {
            surviveNode(it.value(), childPath, prefix, tornSeed);
            continue;
        }
        QFile file(childPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("a surviving file could not be written");
        file.write(fileAt(child, std::max(child.syncedBefore, prefix), tornSeed));
    }
}

void PowerCutDisk::surviveKill(const QString& folder) const {
    QMutexLocker lock(&mutex_);
    surviveNode(0, folder, int(log_.size()), nullptr);
}

void PowerCutDisk::survive(const QString& folder, std::optional<Later> later) const {
    QMutexLocker lock(&mutex_);
    int prefix = 0;
    std::optional<quint32> tornSeed;
    if (later) {
        std::mt19937 random(later->seed);
        prefix = int(random() % (log_.size() + 1));
        if (later->torn) tornSeed = later->seed | 1u;
    }
    surviveNode(0, folder, prefix, tornSeed ? &tornSeed : nullptr);
}

} // namespace qb::test
