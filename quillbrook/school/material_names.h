#pragma once

#include <QString>

#include <optional>

namespace qb {

// Server-given texts that become file names are checked first, so that no
// uuid or digest can name a path outside the materials folder.

// [A-Za-z0-9._-], 1 to 80 characters, and not "." or "..".
bool isSafeMaterialUuid(const QString& uuid);
// 64 lower-case hex digits.
bool isSha256Hex(const QString& digest);
// 1 to 5 characters of a-z and 0-9.
bool isFileExtension(const QString& extension);

// The extension of a download: the lower-cased text after the last "." of
// the address's path when it is an extension; else from the reply's content
// type before any ";": "application/pdf" "pdf", "application/epub+zip"
// "epub", "text/plain" "txt", anything else "bin".
QString downloadExtension(const QString& address, const QString& contentType);

} // namespace qb
