#pragma once

#include <sqlite3.h>

namespace qb {

// The methods of a file of an SQLite file system laid over another, that
// pass a call on as it is: `Real` gives the file underneath. A file system
// starts from methods(), every call passed on, and sets its own over it.
template <sqlite3_file* (*Real)(sqlite3_file*)>
struct ForwardingFile {
    static int xClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
    }
    static int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
    static int xSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
    }
    static int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int xLock(sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); }
    static int xUnlock(sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); }
    static int xCheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int xFileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int xSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int xDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    static int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void xShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int xShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
    static int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, at);
    }

    // The table of `version` (1 to 3), with the methods that version has.
    static sqlite3_io_methods methods(int version) {
        const bool shm = version >= 2, fetch = version >= 3;
        return {version,
                xClose,
                xRead,
                xWrite,
                xTruncate,
                xSync,
                xFileSize,
                xLock,
                xUnlock,
                xCheckReservedLock,
                xFileControl,
                xSectorSize,
                xDeviceCharacteristics,
                shm ? xShmMap : nullptr,
                shm ? xShmLock : nullptr,
                shm ? xShmBarrier : nullptr,
                shm ? xShmUnmap : nullptr,
                fetch ? xFetch : nullptr,
                fetch ? xUnfetch : nullptr};
    }
};

} // namespace qb
