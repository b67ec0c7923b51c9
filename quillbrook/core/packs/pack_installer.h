#pragma once

#include "quillbrook/core/packs/pack_manifest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qb {

// Turning a downloaded pack file into a pack database. Everything here is
// plain work on bytes and files that runs on a worker thread: it never
// touches the PackStore's connections, and puts its result in a staged file
// that the store then swaps in on its own thread (PackStore::replace).
namespace PackInstaller {

// Whether the file has the entry's size and SHA-256: "the entry's check".
bool matches(QByteArrayView file, const PackEntry& entry);

struct Job {
    QByteArray file;       // the pack file's bytes
    PackEntry entry;       // what the signed manifest says of it
    QByteArray packKey;    // the pack's 32-byte key, opened from its sealed box
    QByteArray dbKey;      // the pack databases' key
    QString installedPath; // the installed database (a delta starts from a copy of it)
    QString stagedPath;    // where the finished database is written
};

// Checks the file against the entry, reads and decrypts it, and writes the
// finished database to job.stagedPath, keyed with job.dbKey, with its meta
// "kind" and "version" set from the entry:
//  - a full pack: its image exported straight into the encrypted file;
//  - a delta: a copy of the installed database with the delta's rows applied
//    table by table in one transaction, after checking that the installed
//    version is the delta's starting version.
// A file that fails its check, its frame, its header (which must agree with
// the entry), its decryption or the pack schema throws PackDamagedException;
// a storage failure throws DbException. On any failure the staged file is
// removed.
// The job is taken by value: its file is decrypted where it lies.
void build(Job job);

} // namespace PackInstaller

} // namespace qb
