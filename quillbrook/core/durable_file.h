#pragma once

#include <QByteArrayView>
#include <QString>

namespace qb {

// The file-system calls behind every whole-file write, in one place so a
// test can record them and cut the power between any two. The default is
// the operating system's own.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Creates or empties `path` and writes all of `bytes` to it. Syncs
    // nothing.
    virtual bool write(const QString& path, QByteArrayView bytes) = 0;
    // Waits until the file's contents are on the disk.
    virtual bool syncFile(const QString& path) = 0;
    // Moves `from` over `to`, replacing any file there.
    virtual bool rename(const QString& from, const QString& to) = 0;
    // Waits until the folder's entries (names made, renamed, removed) are on
    // the disk.
    virtual bool syncFolder(const QString& path) = 0;
    // Makes one folder whose parent exists. False when it cannot be made or
    // is already there.
    virtual bool makeFolder(const QString& path) = 0;
    // Removes a file; true when it is gone (or never was).
    virtual bool remove(const QString& path) = 0;
};

// The calls in use. Tests may put their own in with setFileCalls (nullptr
// puts the operating system's back); the program never does.
FileCalls& fileCalls();
void setFileCalls(FileCalls* calls);
// The operating system's calls, whatever is in use.
FileCalls& systemFileCalls();

// Whole files that survive a power cut: once a call returns true, the new
// contents are on the disk under their name; until then the old contents
// (or no file) are. Each returns false on any failure and leaves no part
// file behind.
namespace DurableFile {

// Writes `bytes` to `path` + ".part", syncs it, renames it over `path` and
// syncs the folder. Missing folders are made with makeFolder.
bool write(const QString& path, QByteArrayView bytes);

// Syncs the finished file `part` and renames it over `path`, then syncs the
// folder: for files another writer (SQLite) filled.
bool replace(const QString& part, const QString& path);

// Makes the folder and any missing parents, syncing the parent of each one
// made so its name survives too. True when the folder is there.
bool makeFolder(const QString& path);

// Removes the file and syncs its folder, so it does not come back.
bool remove(const QString& path);

} // namespace DurableFile

} // namespace qb
