#pragma once

#include "quillbrook/core/storage/db.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace qb {

// One installed pack database.
struct InstalledPack {
    qint64 subjectId = 0;
    QString kind;
    qint64 version = 0;
};

// The installed content packs of this computer: one SQLCipher database per
// subject and kind in one folder ("pack_<subject>_<kind>.db"), keyed with
// the device's database key. Made with no database open; each opens at its
// first use and stays open until close(). Lives on the UI thread; the
// installer's workers never touch its connections.
class PackStore {
public:
    PackStore(QString folder, QByteArray key);
    ~PackStore();
    PackStore(const PackStore&) = delete;
    PackStore& operator=(const PackStore&) = delete;

    const QString& folder() const { return folder_; }
    // The databases' key, for the installer's workers.
    const QByteArray& key() const { return key_; }

    // "<folder>/pack_<subject>_<kind>.db".
    QString pathFor(qint64 subjectId, const QString& kind) const;

    // Every pack database in the folder that opens with the key, by subject
    // id and then kind. A file that does not open (damaged, or keyed for
    // another computer) is left out, so the next update installs it afresh.
    QList<InstalledPack> installed();

    // The installed version of a subject and kind ("version" of its meta),
    // or none when it is not installed or does not open.
    std::optional<qint64> version(qint64 subjectId, const QString& kind);

    // The open database of a subject and kind, or null when there is none
    // that opens. The pointer stays valid until close(), replace() or
    // markDamaged(). A pack whose file has gone (its folder deleted under a
    // running session) counts as not installed.
    Db* db(qint64 subjectId, const QString& kind);

    // A read of the pack failed: its file is damaged. It is closed and
    // counts as not installed from now on (raising the generation), so the
    // next update installs it afresh; replace() clears the mark.
    void markDamaged(qint64 subjectId, const QString& kind);

    // Puts the finished database file `staged` (written and keyed elsewhere,
    // in this folder) in place of the subject's pack, closing the old one
    // first. One rename: a reader sees the old pack or the new, never half.
    // Throws DbException when the rename fails; the old pack then stays.
    void replace(qint64 subjectId, const QString& kind, const QString& staged);

    // Raised by every replace(); caches over the packs compare it.
    quint64 generation() const { return generation_; }

    // Closes every open pack database.
    void close();

private:
    struct Open {
        Db db;
        qint64 version = 0;
    };
    Open* openPack(qint64 subjectId, const QString& kind);

    QString folder_;
    QByteArray key_;
    std::map<std::pair<qint64, QString>, Open> open_;
    // Files that did not open, so they are not tried again and again.
    std::map<std::pair<qint64, QString>, bool> broken_;
    quint64 generation_ = 0;
};

} // namespace qb
