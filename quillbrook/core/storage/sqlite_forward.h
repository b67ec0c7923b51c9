#pragma once

#include <sqlite3.h>

namespace qb {

// The methods of a file of an SQLite file system laid over another, that
// pass a call on as it is: `Real` gives the file underneath. A file system
// takes these for whatever it leaves alone and writes its own for the rest.
template <sqlite3_file* (*Real)(sqlite3_file*)>
struct ForwardingFile {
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
    static int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, at);
    }
};

} // namespace qb
