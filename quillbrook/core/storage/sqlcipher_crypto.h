#pragma once

#include <QString>

#include <optional>

namespace qb::SqlcipherCrypto {

// Makes SQLCipher's page cipher and page HMAC cheaper without changing a
// byte of what they compute: the same AES-256-CBC and HMAC (SHA-1, SHA-256
// or SHA-512, whatever the database says) through OpenSSL, but with the
// algorithms looked up once and each database's contexts kept, where
// SQLCipher's own OpenSSL code looks both up again for every page, and
// OpenSSL's random bytes for the pages' IVs drawn a pool at a time. Every
// file written before or after reads the same way.
//
// Called once, from SqliteSetup::ensure, before any database is keyed.
// Gives the failure when SQLCipher's crypto could not be set up this way;
// the library's own then stays in use.
std::optional<QString> install();

// Whether install() replaced the page functions.
bool installed();

} // namespace qb::SqlcipherCrypto
