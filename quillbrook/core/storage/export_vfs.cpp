#include "quillbrook/core/storage/export_vfs.h"

#include "quillbrook/core/storage/sqlite_forward.h"

#include <QtGlobal>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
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
// The file controls that flush() and encryptAs() send; SQLite's own codes
// are far below.
constexpr int kFlushControl = 0x51420001;
constexpr int kEncryptControl = 0x51420002;

// SQLCipher 4's page as the program's databases are keyed (a raw key, the
// library's defaults otherwise): 4,096 bytes ending in 80 reserved ones, a
// 16-byte IV and a 64-byte HMAC-SHA512; the first page starts with the
// file's 16-byte salt in place of SQLite's magic text.
constexpr int kPageSize = 4096;
constexpr int kReserve = 80;
constexpr int kIv = 16;
constexpr int kMac = 64;
constexpr int kSalt = 16;
constexpr int kKey = 32;
// Pages encrypted together by one thread, then written in order.
constexpr sqlite3_int64 kChunkPages = 64;
constexpr unsigned kMaxThreads = 8;

// A file encryptAs() took over: SQLite's plain pages, kept here whole until
// flush() encrypts them where they lie and writes them; from then on the
// file can only be closed.
struct Sealing {
    std::vector<unsigned char> pages;
    unsigned char key[kKey] = {};
    unsigned char salt[kSalt] = {};
    bool sealed = false;
    ~Sealing() { OPENSSL_cleanse(key, sizeof key); }
};

// What a main database file gathers: one run of consecutive bytes.
struct Gathered {
    std::vector<char> bytes;
    sqlite3_int64 start = 0;
    int failure = SQLITE_OK; // the first write that failed, kept
#ifdef Q_OS_LINUX
    int fd = -1; // the same file, read-only, to start its write-back
#endif
    std::unique_ptr<Sealing> sealing;
};

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default file system's, allocated here
    Gathered* gathered;  // main database files only
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return fileOf(f)->real; }
using Forward = ForwardingFile<real>;

Sealing* sealingOf(sqlite3_file* f) {
    Gathered* g = fileOf(f)->gathered;
    return g ? g->sealing.get() : nullptr;
}

int writeSlices(sqlite3_file* f, const char* bytes, sqlite3_int64 size, sqlite3_int64 at) {
    // SQLite's own file systems take at most a few pages a call.
    for (sqlite3_int64 done = 0; done < size;) {
        const int n = int(std::min(kSlice, size - done));
        if (const int rc = real(f)->pMethods->xWrite(real(f), bytes + done, n, at + done); rc != SQLITE_OK) return rc;
        done += n;
    }
    return SQLITE_OK;
}

void startWriteBack([[maybe_unused]] const Gathered* g, [[maybe_unused]] sqlite3_int64 start,
                    [[maybe_unused]] sqlite3_int64 size) {
#ifdef Q_OS_LINUX
    // Only a hint: whatever the disk has not taken yet the closing sync waits for.
    if (g->fd >= 0) ::sync_file_range(g->fd, start, size, SYNC_FILE_RANGE_WRITE);
#endif
}

// The pages of a sealed file, encrypted a chunk at a time by whichever
// thread claims the chunk next; the thread that writes waits for each chunk
// in order, encrypting chunks itself while any are unclaimed.
class PageSealer {
public:
    explicit PageSealer(Sealing& s) : s_(s) {
        pages_ = sqlite3_int64(s.pages.size()) / kPageSize;
        chunks_ = (pages_ + kChunkPages - 1) / kChunkPages;
        // No exception may leave here: SQLite's C code is between this and
        // the caller.
        done_.reset(new (std::nothrow) std::atomic<bool>[size_t(chunks_)]());
        unsigned char macSalt[kSalt];
        for (int i = 0; i < kSalt; ++i) macSalt[i] = s.salt[i] ^ 0x3a;
        aes_ = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        hmac_ = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        ok_ = done_ && aes_ && hmac_
              && PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(s.key), kKey, macSalt, kSalt, 2, EVP_sha512(), kKey,
                                   macKey_)
                     == 1;
    }
    ~PageSealer() {
        for (std::thread& t : threads_) t.join();
        OPENSSL_cleanse(macKey_, sizeof macKey_);
        EVP_CIPHER_free(aes_);
        EVP_MAC_free(hmac_);
    }
    PageSealer(const PageSealer&) = delete;
    PageSealer& operator=(const PageSealer&) = delete;

    // Starts the helping threads; none when there are too few pages or
    // none can be had.
    void start() {
        if (!ok_) return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const auto helpers = unsigned(std::min<sqlite3_int64>(std::min(cores, kMaxThreads) - 1, chunks_ - 1));
        for (unsigned i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] { help(); });
            } catch (...) { // no thread or no memory for one: fewer helpers
                break;
            }
        }
    }

    // Returns once chunk `c` is encrypted; false when encryption failed.
    bool waitFor(sqlite3_int64 c) {
        if (!ok_) return false;
        while (!done_[size_t(c)].load(std::memory_order_acquire)) {
            if (!claimOne(writer_)) done_[size_t(c)].wait(false, std::memory_order_acquire);
        }
        return !failed_.load(std::memory_order_acquire);
    }

    sqlite3_int64 chunks() const { return chunks_; }
    // Where chunk `c` starts and how long it is, in bytes.
    sqlite3_int64 chunkStart(sqlite3_int64 c) const { return c * kChunkPages * kPageSize; }
    sqlite3_int64 chunkSize(sqlite3_int64 c) const {
        return (std::min(pages_, (c + 1) * kChunkPages) - c * kChunkPages) * kPageSize;
    }

private:
    struct Contexts {
        EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
        EVP_MAC_CTX* mac = nullptr;
        ~Contexts() {
            EVP_CIPHER_CTX_free(cipher);
            EVP_MAC_CTX_free(mac);
        }
    };

    void help() {
        Contexts contexts;
        while (claimOne(contexts)) {
        }
    }

    // Encrypts the next unclaimed chunk; false when none is left.
    bool claimOne(Contexts& contexts) {
        const sqlite3_int64 c = next_.fetch_add(1, std::memory_order_relaxed);
        if (c >= chunks_) return false;
        seal(c, contexts);
        done_[size_t(c)].store(true, std::memory_order_release);
        done_[size_t(c)].notify_all();
        return true;
    }

    void seal(sqlite3_int64 c, Contexts& x) {
        if (failed_.load(std::memory_order_relaxed) || !sealChunk(c, x)) failed_.store(true, std::memory_order_release);
    }

    bool sealChunk(sqlite3_int64 c, Contexts& x) {
        if (!x.cipher) return false;
        if (!x.mac) {
            x.mac = EVP_MAC_CTX_new(hmac_);
            const OSSL_PARAM params[] = {
                OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>("SHA2-512"), 0),
                OSSL_PARAM_construct_end()};
            if (!x.mac || !EVP_MAC_init(x.mac, macKey_, kKey, params)) return false;
            if (!EVP_CipherInit_ex2(x.cipher, aes_, s_.key, nullptr, 1, nullptr) || !EVP_CIPHER_CTX_set_padding(x.cipher, 0))
                return false;
        }
        const sqlite3_int64 first = c * kChunkPages, end = std::min(pages_, first + kChunkPages);
        unsigned char ivs[kChunkPages * kIv];
        if (RAND_bytes(ivs, int((end - first) * kIv)) != 1) return false;
        for (sqlite3_int64 p = first; p < end; ++p) {
            const int offset = p == 0 ? kSalt : 0;
            const int size = kPageSize - offset - kReserve;
            unsigned char* page = s_.pages.data() + p * kPageSize;
            if (p == 0) std::memcpy(page, s_.salt, kSalt); // over SQLite's magic text
            unsigned char* data = page + offset;
            unsigned char* iv = data + size;
            std::memcpy(iv, ivs + (p - first) * kIv, kIv);
            const auto number = uint32_t(p + 1);
            const unsigned char numberLe[4] = {uchar(number), uchar(number >> 8), uchar(number >> 16),
                                               uchar(number >> 24)};
            int n = 0, last = 0;
            size_t macSize = 0;
            if (!EVP_CipherInit_ex2(x.cipher, nullptr, nullptr, iv, 1, nullptr)
                || !EVP_CipherUpdate(x.cipher, data, &n, data, size) || !EVP_CipherFinal_ex(x.cipher, data + n, &last)
                || n + last != size || !EVP_MAC_init(x.mac, nullptr, 0, nullptr)
                || !EVP_MAC_update(x.mac, data, size_t(size + kIv)) || !EVP_MAC_update(x.mac, numberLe, 4)
                || !EVP_MAC_final(x.mac, iv + kIv, &macSize, kMac) || macSize != size_t(kMac))
                return false;
        }
        return true;
    }

    Sealing& s_;
    sqlite3_int64 pages_ = 0;
    sqlite3_int64 chunks_ = 0;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<sqlite3_int64> next_{0};
    std::atomic<bool> failed_{false};
    EVP_CIPHER* aes_ = nullptr;
    EVP_MAC* hmac_ = nullptr;
    unsigned char macKey_[kKey] = {};
    bool ok_ = false;
    Contexts writer_; // the writing thread's, for the chunks it encrypts
    std::vector<std::thread> threads_;
};

// Encrypts a sealed file's pages and writes them to the real file, once.
int sealOut(sqlite3_file* f) {
    Gathered* g = fileOf(f)->gathered;
    Sealing* s = g->sealing.get();
    if (g->failure != SQLITE_OK || s->sealed) return g->failure;
    s->sealed = true;
    const auto size = sqlite3_int64(s->pages.size());
    // Only what SQLCipher reads as its own page: whole pages of its size
    // with its reserved bytes, as encryptAs() asked of SQLite.
    const unsigned char* header = s->pages.data();
    if (size == 0 || size % kPageSize != 0 || header[16] != (kPageSize >> 8) || header[17] != (kPageSize & 0xff)
        || header[20] != kReserve)
        return g->failure = SQLITE_IOERR_WRITE;
    {
        PageSealer sealer(*s);
        sealer.start();
        for (sqlite3_int64 c = 0; c < sealer.chunks(); ++c) {
            if (!sealer.waitFor(c)) return g->failure = SQLITE_IOERR_WRITE;
            if (const int rc = writeSlices(f, reinterpret_cast<const char*>(s->pages.data()) + sealer.chunkStart(c),
                                           sealer.chunkSize(c), sealer.chunkStart(c));
                rc != SQLITE_OK)
                return g->failure = rc;
        }
    }
    startWriteBack(g, 0, size);
    // The plain pages are gone; nothing may read or write them now.
    std::vector<unsigned char>().swap(s->pages);
    return SQLITE_OK;
}

int startSealing(sqlite3_file* f, const unsigned char* key) {
    Gathered* g = fileOf(f)->gathered;
    sqlite3_int64 size = 0;
    if (!g || g->sealing || g->failure != SQLITE_OK || !g->bytes.empty()
        || real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK || size != 0)
        return SQLITE_MISUSE;
    auto s = std::unique_ptr<Sealing>(new (std::nothrow) Sealing);
    if (!s) return SQLITE_NOMEM;
    if (RAND_bytes(s->salt, kSalt) != 1) return SQLITE_ERROR;
    std::memcpy(s->key, key, kKey);
    g->sealing = std::move(s);
    return SQLITE_OK;
}

int writeOut(sqlite3_file* f) {
    Gathered* g = fileOf(f)->gathered;
    if (!g || g->sealing) return SQLITE_OK;
    if (g->failure != SQLITE_OK || g->bytes.empty()) return g->failure;
    if (const int rc = writeSlices(f, g->bytes.data(), sqlite3_int64(g->bytes.size()), g->start); rc != SQLITE_OK)
        return g->failure = rc;
    startWriteBack(g, g->start, sqlite3_int64(g->bytes.size()));
    g->bytes.clear();
    return SQLITE_OK;
}

int xClose(sqlite3_file* f) {
    // A sealed file closed unflushed was not finished: it is not written.
    const int written = sealingOf(f) ? SQLITE_OK : writeOut(f);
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
    if (Sealing* s = sealingOf(f)) {
        if (s->sealed) return SQLITE_IOERR_READ;
        const auto size = sqlite3_int64(s->pages.size());
        const sqlite3_int64 n = std::clamp<sqlite3_int64>(size - offset, 0, amount);
        if (n > 0) std::memcpy(buf, s->pages.data() + offset, size_t(n));
        if (n == amount) return SQLITE_OK;
        // SQLite expects the rest zeroed on a short read.
        std::memset(static_cast<char*>(buf) + n, 0, size_t(amount - n));
        return SQLITE_IOERR_SHORT_READ;
    }
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    Gathered* g = fileOf(f)->gathered;
    if (!g) return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
    if (g->failure != SQLITE_OK) return g->failure;
    if (Sealing* s = g->sealing.get()) {
        if (s->sealed || offset < 0) return SQLITE_IOERR_WRITE;
        const size_t end = size_t(offset) + size_t(amount);
        try {
            if (end > s->pages.size()) s->pages.resize(end);
        } catch (const std::bad_alloc&) {
            return SQLITE_IOERR_NOMEM;
        }
        std::memcpy(s->pages.data() + offset, buf, size_t(amount));
        return SQLITE_OK;
    }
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
    if (Sealing* s = sealingOf(f)) {
        if (s->sealed) return SQLITE_IOERR_TRUNCATE;
        if (size >= 0 && size_t(size) < s->pages.size()) s->pages.resize(size_t(size));
        return SQLITE_OK;
    }
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    // A sealed file is written by flush(); the closing sync is its owner's.
    if (sealingOf(f)) return SQLITE_OK;
    if (const int rc = writeOut(f); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (Sealing* s = sealingOf(f)) {
        *size = sqlite3_int64(s->pages.size());
        return SQLITE_OK;
    }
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
    if (op == kEncryptControl) return startSealing(f, static_cast<const unsigned char*>(arg));
    if (Sealing* s = sealingOf(f)) {
        if (op == kFlushControl) return sealOut(f);
        if (op == SQLITE_FCNTL_SIZE_HINT) {
            // The size a commit is about to write: room for it at once.
            try {
                if (!s->sealed) s->pages.reserve(size_t(std::max<sqlite3_int64>(0, *static_cast<sqlite3_int64*>(arg))));
            } catch (const std::bad_alloc&) {
            }
            return SQLITE_OK;
        }
    }
    if (const int rc = writeOut(f); rc != SQLITE_OK || op == kFlushControl) return rc;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    if (sealingOf(f)) {
        *out = nullptr; // read through xRead
        return SQLITE_OK;
    }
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

int encryptAs(sqlite3* connection, const char* database, const unsigned char* key) {
    // SQLite lays every page out with SQLCipher's reserved bytes from the
    // first page it writes.
    int reserve = kReserve;
    if (const int rc = sqlite3_file_control(connection, database, SQLITE_FCNTL_RESERVE_BYTES, &reserve); rc != SQLITE_OK)
        return rc;
    return sqlite3_file_control(connection, database, kEncryptControl, const_cast<unsigned char*>(key));
}

} // namespace qb::ExportVfs
