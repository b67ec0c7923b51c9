#pragma once

#include "quillbrook/core/storage/db.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace qb {

// SQLite with SQLCipher. Every database file the program writes is
// encrypted; there is no plain mode.
namespace SqliteSetup {

// Once per process (later calls do nothing): initialises the library,
// checks that the in-memory file system for plain images is there, and that
// "PRAGMA cipher_version" answers. When the library cannot encrypt it fails
// with DbException, and keeps failing: nothing is ever stored in the clear.
void ensure();

// Opens the file (creating it when missing) keyed with the 32-byte `key`
// (given to SQLCipher as a raw x'hex' key), and proves the key with
// "SELECT count(*) FROM sqlite_master". Any failure closes the connection and
// throws DbException; so does a file that opens only for reading. A key that is not 32 bytes is refused before anything
// is opened. The connection runs with "PRAGMA synchronous=EXTRA", so a commit
// that returned survives a power cut.
Db openDb(const QString& path, QByteArrayView key);

// A plain database that lives only in memory and is never written to disk:
// for building an image that exportImage then encrypts.
Db openMemory();

// Writes the plain SQLite `image` as a new database file at `path`, encrypted
// with the 32-byte `key`, through "sqlcipher_export". The image is read from
// SQLite's in-memory file system, so its plain bytes never touch the disk. An
// existing file at `path` is replaced only after the export succeeds; on
// failure nothing is left at `path` that was not there before.
// `finish`, when given, runs once the export is written and before the
// file is synced, on the connection that holds the image as "main"
// (read-only) and the new file as "target"; whatever it throws ends the
// export as a failure.
void exportImage(QByteArrayView image, const QString& path, QByteArrayView key,
                 const std::function<void(Db&)>& finish = {});

// Tests only: with false, openDb leaves SQLite's default durability level, so
// a test can show the commits a power cut takes back without EXTRA.
void setPowerSafeCommits(bool on);

} // namespace SqliteSetup

} // namespace qb
