#include "quillbrook/core/storage/export_vfs.h"

#include "quillbrook/core/storage/sqlite_forward.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qb::ExportVfs {
namespace {

constexpr const char* kName = "qb-export";
// Gathered up to a megabyte, written 64 KB a call: past that a larger write
// costs no less per byte.
constexpr sqlite3_int64 kPiece = sqlite3_int64(1) << 20;
constexpr sqlite3_int64 kSlice = sqlite3_int64(64) << 10;
// The file control that flush() sends; SQLite's own codes are far below.
constexpr int kFlushControl = 0x51420001;

// What a main database file gathers: one run of consecutive bytes.
struct Gathered {
    std::vector<char> bytes;
    sqlite3_int64 start = 0;
    int failure = SQLITE_OK; // the first write that failed, kept
#ifdef Q_OS_LINUX
    int fd = -1; // the same file, read-only, to start its write-back
#endif
};

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default file system's, allocated here
    Gathered* gathered;  // main database files only
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return fileOf(f)->real; }
using Forward = ForwardingFile<real>;

int writeOut(sqlite3_file* f) {
    Gathered* g = fileOf(f)->gathered;
    if (!g) return SQLITE_OK;
    if (g->failure != SQLITE_OK || g->bytes.empty()) return g->failure;
    // SQLite's own file systems take at most a few pages a call.
    for (sqlite3_int64 done = 0, size = sqlite3_int64(g->bytes.size()); done < size;) {
        const int n = int(std::min(kSlice, size - done));
        if (const int rc = real(f)->pMethods->xWrite(real(f), g->bytes.data() + done, n, g->start + done);
            rc != SQLITE_OK) {
            g->failure = rc;
            return rc;
        }
        done += n;
    }
#ifdef Q_OS_LINUX
    // Only a hint: whatever the disk has not taken yet the closing sync waits for.
    if (g->fd >= 0) ::sync_file_range(g->fd, g->start, sqlite3_int64(g->bytes.size()), SYNC_FILE_RANGE_WRITE);
#endif
    g->bytes.clear();
    return SQLITE_OK;
}

int xClose(sqlite3_file* f) {
    const int written = writeOut(f);
    const int rc = real(f)->pMethods->xClose(real(f));
    sqlite3_free(real(f));
    if (Gathered* g = fileOf(f)->gathered) {
#ifdef Q_OS_LINUX
        if (g->fd >= 0) ::close(g->fd);
#endif
        delete g;
    }
    return written != SQLITE_OK ? written : rc;
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    Gathered* g = fileOf(f)->gathered;
    if (!g) return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
    if (g->failure != SQLITE_OK) return g->failure;
    const sqlite3_int64 size = sqlite3_int64(g->bytes.size());
    if (size == 0 || offset != g->start + size || size + amount > kPiece) {
        if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
        if (amount > kSlice) return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
        g->start = offset;
    }
    const auto* bytes = static_cast<const char*>(buf);
    g->bytes.insert(g->bytes.end(), bytes, bytes + amount);
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xUnlock(sqlite3_file* f, int lock) {
    // A transaction ends: what it wrote goes out now.
    const int written = writeOut(f);
    const int rc = real(f)->pMethods->xUnlock(real(f), lock);
    return written != SQLITE_OK ? written : rc;
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    if (const int rc = writeOut(f); rc != SQLITE_OK || op == kFlushControl) return rc;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}

// One table per version of the real file's methods, so SQLite never calls
// one the real file does not have.
sqlite3_io_methods methodsOfVersion(int version) {
    sqlite3_io_methods io = Forward::methods(version);
    io.xClose = xClose;
    io.xRead = xRead;
    io.xWrite = xWrite;
    io.xTruncate = xTruncate;
    io.xSync = xSync;
    io.xFileSize = xFileSize;
    io.xUnlock = xUnlock;
    io.xFileControl = xFileControl;
    if (version >= 3) io.xFetch = xFetch;
    return io;
}

const sqlite3_io_methods kMethods[] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};

sqlite3_vfs* defaultVfs() { return sqlite3_vfs_find(nullptr); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = fileOf(f);
    file->base.pMethods = nullptr;
    file->gathered = nullptr;
    sqlite3_vfs* to = defaultVfs();
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(to->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    std::memset(file->real, 0, size_t(to->szOsFile));
    const int rc = to->xOpen(to, name, file->real, flags, outFlags);
    // SQLite calls xClose after a failed open only when pMethods is set.
    if (!file->real->pMethods) {
        sqlite3_free(file->real);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    file->base.pMethods = &kMethods[qBound(1, file->real->pMethods->iVersion, 3) - 1];
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && name) {
        // Without it the file is written as SQLite writes it.
        file->gathered = new (std::nothrow) Gathered;
        if (file->gathered) {
            file->gathered->bytes.reserve(size_t(kPiece));
#ifdef Q_OS_LINUX
            file->gathered->fd = ::open(name, O_RDONLY | O_CLOEXEC);
#endif
        }
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return defaultVfs()->xDelete(defaultVfs(), name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return defaultVfs()->xAccess(defaultVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return defaultVfs()->xFullPathname(defaultVfs(), name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) { return defaultVfs()->xRandomness(defaultVfs(), n, out); }
int xSleep(sqlite3_vfs*, int micros) { return defaultVfs()->xSleep(defaultVfs(), micros); }
int xCurrentTime(sqlite3_vfs*, double* out) { return defaultVfs()->xCurrentTime(defaultVfs(), out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return defaultVfs()->xDlOpen(defaultVfs(), name); }
void xDlError(sqlite3_vfs*, int n, char* out) { defaultVfs()->xDlError(defaultVfs(), n, out); }
void (*xDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return defaultVfs()->xDlSym(defaultVfs(), library, symbol);
}
void xDlClose(sqlite3_vfs*, void* library) { defaultVfs()->xDlClose(defaultVfs(), library); }
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return defaultVfs()->xGetLastError ? defaultVfs()->xGetLastError(defaultVfs(), n, out) : 0;
}

sqlite3_vfs vfs{};

} // namespace

const char* name() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        sqlite3_vfs* to = defaultVfs();
        if (!to) return;
        vfs.iVersion = 1;
        vfs.szOsFile = int(sizeof(File));
        vfs.mxPathname = to->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    });
    return registered ? kName : nullptr;
}

int flush(sqlite3* connection, const char* database) {
    return sqlite3_file_control(connection, database, kFlushControl, nullptr);
}

} // namespace qb::ExportVfs
