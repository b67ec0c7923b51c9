#pragma once

#include "quillbrook/core/durable_file.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3_vfs;

namespace qb::test {

// A disk that can lose its power. While it lives, SQLite's default file
// system is a shim over the real one and the durable-file calls go through
// it too; both record, for everything under `root`, every write, truncate,
// file made, rename and removal, and every file and folder sync. Everything
// still happens on the real disk, so the program runs as usual.
//
// cutAt(n) makes the n-th sync (file or folder, counted from 1) the moment
// the power goes: that sync never completes, and every write or sync after
// it fails. survive() then writes what a disk would hold after such a cut:
// each file only what it held at its last completed sync, each folder only
// the entries it held at its last completed sync. Files already under
// `root` when the disk was made count as synced.
//
// killAt(n) instead makes the n-th file event (a write, truncate, file or
// folder made, rename, removal, or sync, counted from 1) the moment the
// process is killed: that event and every later one fail. surviveKill()
// then writes what the disk holds after such a kill: everything done before
// it, synced or not, as the operating system keeps it.
//
// Optionally (`later`) a random prefix of the changes after the last syncs
// reached the disk as well, in the order they were made, and with `torn` the
// first change that did not reach it got only some of its 512-byte sectors.
class PowerCutDisk : public FileCalls {
public:
    explicit PowerCutDisk(const QString& root);
    ~PowerCutDisk() override;
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    void cutAt(int sync);
    void killAt(int event);
    // Completed syncs so far.
    int syncs() const;
    // File events so far.
    int events() const;
    // Whether the power has gone (or the process was killed).
    bool isCut() const;

    struct Later {
        quint32 seed = 1;
        bool torn = false;
    };
    // Writes the surviving tree under root into `folder` (made when missing).
    void survive(const QString& folder, std::optional<Later> later = std::nullopt) const;
    // Writes the tree under root as a kill leaves it into `folder`.
    void surviveKill(const QString& folder) const;

    // Files under root that were written by something that went around both
    // seams (found when the shim met them): a writer the model cannot see.
    QStringList strays() const;

    // FileCalls
    bool write(const QString& path, QByteArrayView bytes) override;
    bool syncFile(const QString& path) override;
    bool rename(const QString& from, const QString& to) override;
    bool syncFolder(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool remove(const QString& path) override;

    // For the SQLite shim; each takes the lock itself.
    int openNode(const char* path, bool create);
    bool fileWrite(int node, const void* data, int amount, qint64 offset);
    bool fileTruncate(int node, qint64 size);
    bool fileSync(int node);
    bool recordUnlink(const char* path);
    bool folderSyncOf(const char* path);
    bool alive() const;

private:
    enum class OpKind { Write, Truncate, Link, Unlink, Rename };
    struct Op {
        OpKind kind;
        qint64 offset = 0;
        QByteArray data;
        QString name, other; // entry names in a folder
        int child = -1;
    };
    struct Node {
        bool folder = false;
        QByteArray base;          // a file's contents at the start
        QMap<QString, int> entries; // a folder's entries now
        QMap<QString, int> baseEntries;
        QList<int> ops;           // indices into log_
        int syncedBefore = 0;     // ops before this log index are on the disk
    };

    // All under the lock.
    int resolve(const QString& path) const; // -1 when unknown or outside root
    std::optional<std::pair<int, QString>> parentOf(const QString& path) const;
    int addNode(bool folder);
    int adoptStray(const QString& path);
    void log(int node, Op op);
    bool syncPoint();
    bool eventPoint();
    void snapshot(int node, const QString& path);
    QByteArray fileAt(const Node& node, int bound, std::optional<quint32>* tornSeed) const;
    QMap<QString, int> entriesAt(const Node& node, int bound) const;
    void surviveNode(int node, const QString& path, int prefix, std::optional<quint32>* tornSeed) const;

    QString root_;
    mutable QMutex mutex_;
    std::vector<Node> nodes_;
    std::vector<Op> log_;
    int syncs_ = 0;
    int cutAt_ = 0;
    int events_ = 0;
    int killAt_ = 0;
    bool cut_ = false;
    QStringList strays_;
    sqlite3_vfs* real_ = nullptr;
    struct Vfs;
    Vfs* vfs_ = nullptr;
};

} // namespace qb::test
