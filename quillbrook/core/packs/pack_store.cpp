#include "quillbrook/core/packs/pack_store.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/packs/pack_schema.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <QDir>
#include <sqlite3.h>
#include <QFileInfo>

namespace qb {

PackStore::PackStore(QString folder, QByteArray key) : folder_(std::move(folder)), key_(std::move(key)) {}

PackStore::~PackStore() {
    close();
    QbCrypto::wipe(key_);
}

QString PackStore::pathFor(qint64 subjectId, const QString& kind) const {
    return QDir(folder_).filePath(PackSchema::fileName(subjectId, kind));
}

QList<InstalledPack> PackStore::installed() {
    QList<std::pair<qint64, QString>> found;
    const QDir dir(folder_);
    if (dir.exists()) {
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("pack_*.db")}, QDir::Files)) {
            qint64 subjectId = 0;
            QString kind;
            if (PackSchema::parseFileName(info.fileName(), &subjectId, &kind)) found.append({subjectId, kind});
        }
    }
    std::sort(found.begin(), found.end());
    QList<InstalledPack> packs;
    for (const auto& [subjectId, kind] : found)
        if (Open* pack = openPack(subjectId, kind)) packs.append({subjectId, kind, pack->version});
    return packs;
}

std::optional<qint64> PackStore::version(qint64 subjectId, const QString& kind) {
    if (Open* pack = openPack(subjectId, kind)) return pack->version;
    return std::nullopt;
}

Db* PackStore::db(qint64 subjectId, const QString& kind) {
    Open* pack = openPack(subjectId, kind);
    return pack ? &pack->db : nullptr;
}

PackStore::Open* PackStore::openPack(qint64 subjectId, const QString& kind) {
    if (subjectId <= 0 || !PackSchema::isValidKind(kind)) return nullptr;
    const std::pair<qint64, QString> id{subjectId, kind};
    const QString path = pathFor(subjectId, kind);
    if (auto it = open_.find(id); it != open_.end()) {
        // An open connection outlives its file; the pack is gone all the same.
        if (QFileInfo(path).isFile()) return &it->second;
        open_.erase(it);
        ++generation_;
        return nullptr;
    }
    if (broken_.count(id)) return nullptr;
    if (!QFileInfo(path).isFile()) return nullptr;
    try {
        Open pack;
        pack.db = SqliteSetup::openDb(path, key_);
        Stmt version = pack.db.query("SELECT value FROM meta WHERE key = 'version'");
        if (!version.next()) throw DbException(QString(), 0, QStringLiteral("no version"));
        bool ok = false;
        pack.version = version.text(0).toLongLong(&ok);
        if (!ok) throw DbException(QString(), 0, QStringLiteral("bad version"));
        return &open_.emplace(id, std::move(pack)).first->second;
    } catch (const DbException& e) {
        qWarning("A pack database does not open: %s (%s)", qPrintable(QFileInfo(path).fileName()),
                 qPrintable(e.detail()));
        broken_[id] = true;
        return nullptr;
    }
}

void PackStore::replace(qint64 subjectId, const QString& kind, const QString& staged) {
    const std::pair<qint64, QString> id{subjectId, kind};
    open_.erase(id);
    broken_.erase(id);
    const bool moved = DurableFile::replace(staged, pathFor(subjectId, kind));
    ++generation_;
    if (!moved)
        throw DbException(QStringLiteral("The data on this computer could not be read or saved."), SQLITE_IOERR,
                          QStringLiteral("the new pack could not be synced and moved into place"));
}

void PackStore::markDamaged(qint64 subjectId, const QString& kind) {
    const std::pair<qint64, QString> id{subjectId, kind};
    qWarning("A pack database is damaged: %s", qPrintable(PackSchema::fileName(subjectId, kind)));
    open_.erase(id);
    broken_[id] = true;
    ++generation_;
}

void PackStore::close() { open_.clear(); }

} // namespace qb
