#pragma once

struct sqlite3;

namespace qb::ExportVfs {

// A file system for SQLite that writes a new database file in large pieces:
// each main database file it opens gathers consecutive page writes into
// pieces of up to a megabyte, written 64 KB a call, which the operating
// system takes at a fraction of the cost of a write per page; on Linux it
// starts the disk writing each piece at once, so the sync that closes the
// file waits for little.
// Everything else goes to SQLite's default file system as it is when the
// file is opened.
//
// A gathered write happens before any read, size, sync, truncation, lock
// release, file control or close of that file; a write that fails there
// fails that call and every write after it. The writer must call flush()
// before trusting the file: SQLite does not report every such failure (it
// ignores what closing a file returns).
//
// Its name, registered (not as the default) at the first call; nullptr when
// it could not be.
const char* name();

// Writes what `database` of `connection` has gathered; SQLite's result code
// of it, or of the first write that failed before.
int flush(sqlite3* connection, const char* database);

// Makes `database` of `connection`, a plain database in a new, empty file
// opened through this file system, an SQLCipher 4 file under the raw
// 32-byte `key`, as SQLCipher itself would write it: SQLite writes its
// pages plain into memory, and flush() encrypts them where they lie on
// several threads and writes them out, where SQLCipher encrypts one page
// after another as it writes. It has SQLite keep SQLCipher's 80 reserved
// bytes on every page; the page size must stay SQLCipher's 4,096. flush()
// fails a file whose pages are not laid out so.
// After flush() the file can only be closed; one closed before it is left
// as it was, empty.
int encryptAs(sqlite3* connection, const char* database, const unsigned char* key);

} // namespace qb::ExportVfs
