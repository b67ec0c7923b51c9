#include "quillbrook/core/storage/sqlite_setup.h"

#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/storage/export_vfs.h"
#include "quillbrook/core/storage/sqlcipher_crypto.h"

#include <QFile>

#include <openssl/crypto.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

namespace qb::SqliteSetup {
namespace {

constexpr int kKeyBytes = 32;

// The raw-key form SQLCipher takes in place of a passphrase: x'<64 hex>'.
// Wiped when it goes out of scope.
class RawKeyText {
public:
    explicit RawKeyText(QByteArrayView key) {
        // Written in place, so no copy of the key is left behind unwiped.
        static constexpr char kHex[] = "0123456789abcdef";
        text_.resize(3 + 2 * key.size());
        char* out = text_.data();
        *out++ = 'x';
        *out++ = '\'';
        for (char byte : key) {
            *out++ = kHex[(uchar(byte) >> 4) & 0xf];
            *out++ = kHex[uchar(byte) & 0xf];
        }
        *out = '\'';
    }
    ~RawKeyText() { OPENSSL_cleanse(text_.data(), size_t(text_.size())); }
    RawKeyText(const RawKeyText&) = delete;
    RawKeyText& operator=(const RawKeyText&) = delete;

    const QByteArray& text() const { return text_; }

private:
    QByteArray text_;
};

void requireKey(QByteArrayView key) {
    if (key.size() != kKeyBytes)
        throw DbException(QStringLiteral("This database cannot be opened without its key."), SQLITE_MISUSE,
                          QStringLiteral("a database key must be 32 bytes"));
}

// Opens a connection or throws, never leaving a handle behind.
Db openHandle(const QByteArray& name, int flags, const char* vfs = nullptr) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags | SQLITE_OPEN_EXRESCODE, vfs);
    Db db(handle);
    if (rc != SQLITE_OK) db.fail(rc, "open");
    return db;
}

std::optional<QString> checkLibrary() {
    if (sqlite3_initialize() != SQLITE_OK) return QStringLiteral("sqlite3_initialize failed");
    // Before any database is keyed. Should it fail, SQLCipher's own page
    // functions stay, slower but the same.
    if (const std::optional<QString> failure = SqlcipherCrypto::install())
        qWarning("SQLCipher's page crypto stays the library's own: %s", qPrintable(*failure));
    // SQLite's own in-memory file system ("memdb") holds plain images while
    // they are encrypted; it is registered by sqlite3_initialize.
    if (!sqlite3_vfs_find("memdb")) return QStringLiteral("the in-memory file system is missing");
    try {
        Db db = openHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Stmt version = db.prepare("PRAGMA cipher_version");
        if (!version.next() || version.text(0).trimmed().isEmpty())
            return QStringLiteral("PRAGMA cipher_version gave no answer");
    } catch (const DbException& e) {
        return e.detail();
    }
    return std::nullopt;
}

std::atomic<bool> powerSafe{true};

void removeFile(const QString& path) { fileCalls().remove(path); }

} // namespace

void ensure() {
    static const std::optional<QString> failure = checkLibrary();
    if (failure)
        throw DbException(QStringLiteral("This program's database library cannot encrypt data, so it will not "
                                         "store anything. Reinstall the program."),
                          SQLITE_ERROR, *failure);
}

Db openDb(const QString& path, QByteArrayView key) {
    ensure();
    requireKey(key);
    Db db = openHandle(QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    {
        // The same as "PRAGMA key = \"x'…'\"", without putting the key into
        // SQL text.
        const RawKeyText raw(key);
        if (int rc = sqlite3_key_v2(db.handle(), "main", raw.text().constData(), int(raw.text().size()));
            rc != SQLITE_OK)
            db.fail(rc, "key");
    }
    // SQLite quietly opens a file it may not write read-only; every save
    // would then fail later, after the user was told the work is kept.
    if (sqlite3_db_readonly(db.handle(), "main") == 1)
        throw DbException(readOnlyDatabaseSentence(), SQLITE_READONLY, QStringLiteral("the file opened read-only"));
    sqlite3_busy_timeout(db.handle(), 5000);
    // Reading the schema is what proves the key: a wrong one fails here with
    // "file is not a database". db's destructor closes the connection.
    db.prepare("SELECT count(*) FROM sqlite_master").run();
    // A commit ends by deleting the journal. Under SQLite's default level the
    // folder is not synced after that delete, so a power cut soon after a
    // commit returned can bring the journal back and roll the commit away at
    // the next open. EXTRA syncs the folder too. Set after the key: the
    // pragma reads the schema.
    if (powerSafe.load()) db.prepare("PRAGMA synchronous=EXTRA").run();
    return db;
}

Db openMemory() {
    ensure();
    // Not SQLITE_OPEN_MEMORY: attached databases would inherit it and stay in
    // memory too, and exportImage attaches the file it writes.
    return openHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void exportImage(QByteArrayView image, const QString& path, QByteArrayView key,
                 const std::function<void(Db&)>& finish) {
    ensure();
    requireKey(key);
    // An empty buffer would read as an empty database; only a real image,
    // header and all, may replace a file.
    if (image.size() < 100 || !image.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        throw DbException(QStringLiteral("The data on this computer is damaged."), SQLITE_NOTADB,
                          QStringLiteral("not an SQLite image"));
    const QString part = path + QStringLiteral(".part");
    removeFile(part);
    removeFile(part + QStringLiteral("-journal"));
    try {
        // Files attached to it go through the file system that writes in
        // large pieces (SQLite's own when that could not be registered).
        const char* vfs = ExportVfs::name();
        Db memory = openHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        // The image is read where it lies, through SQLite's in-memory file
        // system, as the main database: read-only, and never copied.
        auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(image.data()));
        if (int rc = sqlite3_deserialize(memory.handle(), "main", bytes, image.size(), image.size(),
                                         SQLITE_DESERIALIZE_READONLY);
            rc != SQLITE_OK)
            memory.fail(rc, "image");
        memory.prepare("SELECT count(*) FROM main.sqlite_master").run();

        if (vfs) {
            // Attached plain, with SQLCipher's reserved bytes on every page:
            // the file system encrypts the pages as SQLCipher would, on
            // several threads, once the export is done.
            memory.query("ATTACH DATABASE ?1 AS target KEY ''", part).run();
            if (int rc = ExportVfs::encryptAs(memory.handle(), "target", reinterpret_cast<const unsigned char*>(key.data()));
                rc != SQLITE_OK)
                memory.fail(rc, "encrypt");
        } else {
            const RawKeyText raw(key);
            // A key is always given: with none, SQLCipher would attach the
            // target with the main database's key, which here is no key.
            memory.query("ATTACH DATABASE ?1 AS target KEY ?2", part, raw.text()).run();
        }
        // The ".part" file is nobody's until it is synced and renamed below,
        // and a failure removes it: it needs no journal and no sync of each
        // of the export's statements; and with a page cache the size of the
        // image no page is written out early, to be written again when it
        // changes.
        memory.prepare("PRAGMA target.journal_mode=OFF").run();
        memory.prepare("PRAGMA target.synchronous=OFF").run();
        memory.prepare("PRAGMA target.cache_size=-" + std::to_string(image.size() / 1024 + 1024)).run();
        memory.prepare("SELECT sqlcipher_export('target')").run();
        if (finish) finish(memory);
        // The pages encrypted and the last pieces written, and any write that
        // failed unreported.
        if (vfs)
            if (int rc = ExportVfs::flush(memory.handle(), "target"); rc != SQLITE_OK) memory.fail(rc, "export");
        memory.prepare("DETACH DATABASE target").run();
        memory.close();

        if (!DurableFile::replace(part, path))
            throw DbException(QStringLiteral("The data on this computer could not be read or saved."), SQLITE_IOERR,
                              QStringLiteral("the exported file could not be synced and moved into place"));
    } catch (...) {
        removeFile(part);
        removeFile(part + QStringLiteral("-journal"));
        throw;
    }
}

void setPowerSafeCommits(bool on) { powerSafe.store(on); }

} // namespace qb::SqliteSetup
