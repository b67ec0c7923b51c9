#pragma once

#include <QByteArray>

namespace qb::test {

// Checks with OpenSSL alone that `file` is made of SQLCipher 4 pages under
// the raw 32-byte `key`: the file starts with a 16-byte salt; each page ends
// in 80 reserved bytes, a 16-byte IV and a 64-byte HMAC-SHA512 of the
// encrypted bytes, the IV and the page number (little-endian), keyed with
// PBKDF2-HMAC-SHA512 of the key over the salt XOR 0x3a (2 rounds); the rest
// is AES-256-CBC under the raw key, and page 1 decrypts to SQLite's header
// from byte 16 on. Also checks that no two pages share an IV.
void expectSqlcipher4Pages(const QByteArray& file, const QByteArray& key);

} // namespace qb::test
