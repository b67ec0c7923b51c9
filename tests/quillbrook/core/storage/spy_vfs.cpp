#include "spy_vfs.h"

#include "quillbrook/core/storage/sqlite_forward.h"

#include <cstring>
#include <stdexcept>

namespace qb::test {
namespace {

struct SpyFile {
    sqlite3_file base;
    sqlite3_file* real;
    SpyVfs* spy;
    std::string* name;
};

SpyVfs* spyOf(sqlite3_vfs* vfs) { return static_cast<SpyVfs*>(vfs->pAppData); }
sqlite3_vfs* realOf(sqlite3_vfs* vfs) { return spyOf(vfs)->real; }
SpyFile* spyFile(sqlite3_file* f) { return reinterpret_cast<SpyFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return spyFile(f)->real; }
using Forward = ForwardingFile<real>;

int xClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods->xClose(real(f));
    delete spyFile(f)->name;
    return rc;
}
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    if (offset == 0 && amount >= 16 && std::memcmp(buf, "SQLite format 3", 16) == 0)
        spyFile(f)->spy->plainHeaderWrites.push_back(*spyFile(f)->name);
    if (const sqlite3_int64 from = spyFile(f)->spy->failWritesFrom; from >= 0 && offset + amount > from)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}

const sqlite3_io_methods kIo = [] {
    sqlite3_io_methods io = Forward::methods(1);
    io.xClose = xClose;
    io.xWrite = xWrite;
    return io;
}();

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    SpyFile* file = spyFile(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->spy = spyOf(vfs);
    file->name = nullptr;
    std::memset(file->real, 0, size_t(realOf(vfs)->szOsFile));
    const int rc = realOf(vfs)->xOpen(realOf(vfs), name, file->real, flags, outFlags);
    // SQLite calls xClose after a failed open only when pMethods is set.
    file->base.pMethods = file->real->pMethods ? &kIo : nullptr;
    if (file->base.pMethods) file->name = new std::string(name ? name : "");
    file->spy->opened.push_back({name ? std::string(name) : std::string(), flags});
    return rc;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) { return realOf(vfs)->xDelete(realOf(vfs), name, syncDir); }
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return realOf(vfs)->xAccess(realOf(vfs), name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return realOf(vfs)->xFullPathname(realOf(vfs), name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) { return realOf(vfs)->xDlOpen(realOf(vfs), name); }
void xDlError(sqlite3_vfs* vfs, int n, char* out) { realOf(vfs)->xDlError(realOf(vfs), n, out); }
void (*xDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return realOf(vfs)->xDlSym(realOf(vfs), handle, symbol);
}
void xDlClose(sqlite3_vfs* vfs, void* handle) { realOf(vfs)->xDlClose(realOf(vfs), handle); }
int xRandomness(sqlite3_vfs* vfs, int n, char* out) { return realOf(vfs)->xRandomness(realOf(vfs), n, out); }
int xSleep(sqlite3_vfs* vfs, int us) { return realOf(vfs)->xSleep(realOf(vfs), us); }
int xCurrentTime(sqlite3_vfs* vfs, double* out) { return realOf(vfs)->xCurrentTime(realOf(vfs), out); }
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) { return realOf(vfs)->xGetLastError(realOf(vfs), n, out); }
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return realOf(vfs)->xCurrentTimeInt64(realOf(vfs), out);
}

} // namespace

SpyVfs::SpyVfs() {
    sqlite3_initialize();
    real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no default SQLite file system");
    vfs_.iVersion = 2;
    vfs_.szOsFile = int(sizeof(SpyFile)) + real->szOsFile;
    vfs_.mxPathname = real->mxPathname;
    vfs_.zName = "qb-spy";
    vfs_.pAppData = this;
    vfs_.xOpen = xOpen;
    vfs_.xDelete = xDelete;
    vfs_.xAccess = xAccess;
    vfs_.xFullPathname = xFullPathname;
    vfs_.xDlOpen = xDlOpen;
    vfs_.xDlError = xDlError;
    vfs_.xDlSym = xDlSym;
    vfs_.xDlClose = xDlClose;
    vfs_.xRandomness = xRandomness;
    vfs_.xSleep = xSleep;
    vfs_.xCurrentTime = xCurrentTime;
    vfs_.xGetLastError = xGetLastError;
    vfs_.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

SpyVfs::~SpyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real, 1);
}

} // namespace qb::test
