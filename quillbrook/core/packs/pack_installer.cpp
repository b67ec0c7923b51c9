#include "quillbrook/core/packs/pack_installer.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/packs/pack_file.h"
#include "quillbrook/core/packs/pack_schema.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

namespace qb::PackInstaller {
namespace {

void removeStaged(const QString& path) {
    fileCalls().remove(path);
    fileCalls().remove(path + QStringLiteral("-journal"));
}

// SQLCipher's raw-key text x'<hex>', wiped when it goes.
class RawKey {
public:
    explicit RawKey(QByteArrayView key) : text_("x'" + key.toByteArray().toHex() + "'") {}
    ~RawKey() { OPENSSL_cleanse(text_.data(), size_t(text_.size())); }
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;
    const QByteArray& text() const { return text_; }

private:
    QByteArray text_;
};

bool isSqliteImage(QByteArrayView image) {
    return image.size() >= 100 && image.startsWith(QByteArrayView("SQLite format 3\0", 16));
}

void checkHeader(const PackHeader& header, const PackEntry& entry) {
    if (header.subjectId != entry.subjectId || header.kind != entry.kind || header.version != entry.version
        || header.fromVersion != entry.fromVersion || header.keyId != entry.keyId)
        throw PackDamagedException(QStringLiteral("the header does not match the manifest"));
}

// The kind and version the store reads are the signed manifest's, whatever
// the image says.
constexpr const char* kMetaTarget =
    "INSERT OR REPLACE INTO target.meta (key, value) VALUES ('kind', ?1), ('version', ?2)";

void buildFull(const Job& job, QByteArrayView image) {
    // Checked and stamped in the same pass as the export, so the encrypted
    // file is written once and never opened again to be changed.
    SqliteSetup::exportImage(image, job.stagedPath, job.dbKey, [&](Db& db) {
        if (!PackSchema::fits(db, true))
            throw PackDamagedException(QStringLiteral("the pack's tables are not a pack's"));
        db.execute(kMetaTarget, job.entry.kind, QString::number(job.entry.version));
    });
}

void buildDelta(const Job& job, QByteArrayView image) {
    // The copy is synced with the rest when PackStore::replace moves it in.
    QFile installed(job.installedPath);
    if (!installed.open(QIODevice::ReadOnly) || !fileCalls().write(job.stagedPath, installed.readAll()))
        throw DbException(QStringLiteral("The data on this computer could not be read or saved."), SQLITE_IOERR,
                          QStringLiteral("the installed pack could not be copied"));

    // The delta stays in memory as the main database; the copy is attached.
    // Not read-only, though nothing writes to it: the transaction's BEGIN
    // IMMEDIATE locks every attached database for writing.
    Db db = SqliteSetup::openMemory();
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!buffer) db.fail(SQLITE_NOMEM, "delta");
    std::memcpy(buffer, image.data(), size_t(image.size()));
    if (int rc = sqlite3_deserialize(db.handle(), "main", buffer, image.size(), image.size(),
                                     SQLITE_DESERIALIZE_FREEONCLOSE);
        rc != SQLITE_OK)
        db.fail(rc, "delta");
    try {
        if (!PackSchema::fits(db, false))
            throw PackDamagedException(QStringLiteral("the delta's tables are not a pack's"));
    } catch (const DbException&) {
        throw PackDamagedException(QStringLiteral("the delta is not a database"));
    }
    {
        const RawKey raw(job.dbKey);
        db.query("ATTACH DATABASE ?1 AS target KEY ?2", job.stagedPath, raw.text()).run();
    }
    sqlite3_busy_timeout(db.handle(), 5000);

    const bool carriesQuestions = PackSchema::hasTable(db, "questions");
    db.transact([&] {
        Stmt at = db.query("SELECT value FROM target.meta WHERE key = 'version'");
        if (!at.next() || at.text(0) != QString::number(*job.entry.fromVersion))
            throw PackDamagedException(QStringLiteral("the delta does not start from the installed version"));
        at = Stmt();
        for (const PackSchema::Table& table : PackSchema::tables()) {
            if (!PackSchema::hasTable(db, table.name)) continue;
            if (table.clear && carriesQuestions) db.prepare(table.clear).run();
            db.prepare(table.apply).run();
        }
        db.execute(kMetaTarget, job.entry.kind, QString::number(job.entry.version));
    });
    db.prepare("DETACH DATABASE target").run();
}

const QString kDigestFailed = QStringLiteral("the file's size or digest is not the manifest's");

bool digestIs(QByteArrayView digest, const PackEntry& entry) {
    return !digest.isEmpty() && digest.toByteArray().toHex() == entry.sha256.toLatin1();
}

// The SHA-256 of a file, taken on its own thread a part at a time; how far
// it has read is published so another thread may overwrite what is behind.
// The thread is joined when this goes, whatever happened meanwhile.
class DigestThread {
public:
    explicit DigestThread(QByteArrayView file) {
        try {
            thread_ = std::thread([this, file] { run(file); });
        } catch (const std::system_error&) {
            run(file); // no thread to be had: hashed here, before anything waits
        }
    }
    ~DigestThread() {
        if (thread_.joinable()) thread_.join();
    }
    DigestThread(const DigestThread&) = delete;
    DigestThread& operator=(const DigestThread&) = delete;

    // Returns once the bytes before `end` are hashed (or hashing stopped).
    void waitFor(qsizetype end) {
        for (qsizetype at = read_.load(std::memory_order_acquire); at < end && at != kStopped;
             at = read_.load(std::memory_order_acquire))
            read_.wait(at, std::memory_order_acquire);
    }

    // The digest, once the whole file is read; empty when hashing failed.
    QByteArray result() {
        if (thread_.joinable()) thread_.join();
        return digest_;
    }

private:
    static constexpr qsizetype kStopped = -1;
    static constexpr qsizetype kPart = qsizetype(1) << 20;

    void run(QByteArrayView file) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
        for (qsizetype at = 0; ok && at < file.size();) {
            const qsizetype n = std::min(kPart, file.size() - at);
            ok = EVP_DigestUpdate(context, file.data() + at, size_t(n)) == 1;
            at += n;
            publish(at);
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (ok && EVP_DigestFinal_ex(context, digest, &length) == 1)
            digest_ = QByteArray(reinterpret_cast<const char*>(digest), int(length));
        EVP_MD_CTX_free(context);
        // A failure leaves no reader waiting; the empty digest fails the file.
        publish(ok ? file.size() : kStopped);
    }

    void publish(qsizetype at) {
        read_.store(at, std::memory_order_release);
        read_.notify_all();
    }

    std::atomic<qsizetype> read_{0};
    QByteArray digest_;
    std::thread thread_;
};

} // namespace

bool matches(QByteArrayView file, const PackEntry& entry) {
    if (file.size() != entry.size) return false;
    // OpenSSL's SHA-256 uses the processor's SHA instructions where it has
    // them: several times faster than the portable one on a pack of tens of
    // megabytes, which is most of an install's own work.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(file.data(), size_t(file.size()), digest, &length, EVP_sha256(), nullptr) != 1) return false;
    return digestIs(QByteArrayView(digest, length), entry);
}

void build(Job job) {
    removeStaged(job.stagedPath);
    try {
        if (job.file.size() != job.entry.size) throw PackDamagedException(kDigestFailed);
        job.file.detach(); // before the views are taken: decrypted in place
        // The digest is taken on a second thread while this one checks the
        // tag and decrypts behind it: no byte is overwritten before it is
        // hashed. Whatever else is wrong, a file whose digest is not the
        // manifest's fails as that.
        DigestThread digest(job.file);
        QByteArrayView image;
        try {
            const PackFile file = PackFile::read(job.file);
            checkHeader(file.header, job.entry);
            image = file.decryptInPlace(job.file, job.packKey, [&](qsizetype end) { digest.waitFor(end); });
        } catch (const PackDamagedException&) {
            if (!digestIs(digest.result(), job.entry)) throw PackDamagedException(kDigestFailed);
            throw;
        }
        if (!digestIs(digest.result(), job.entry)) throw PackDamagedException(kDigestFailed);
        if (!isSqliteImage(image)) throw PackDamagedException(QStringLiteral("the pack holds no database"));
        try {
            if (job.entry.isDelta()) buildDelta(job, image);
            else buildFull(job, image);
        } catch (const DbException& e) {
            // An image that authenticated but is not a sound database is the
            // pack's fault, not this computer's.
            const int code = e.code() & 0xff;
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) throw PackDamagedException(e.detail());
            throw;
        }
    } catch (...) {
        QbCrypto::wipe(job.packKey);
        removeStaged(job.stagedPath);
        throw;
    }
    QbCrypto::wipe(job.packKey);
}

} // namespace qb::PackInstaller
