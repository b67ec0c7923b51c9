#pragma once

#include <QString>

#include <cmath>

namespace qb {

// A file's size under a megabyte in whole kilobytes, rounded half up. A file
// of a few bytes reads "under 1 KB", never "0 KB" as if it held nothing; 0
// stays "0 KB".
inline QString kilobytesText(qint64 bytes) {
    if (bytes > 0 && bytes < 512) return QStringLiteral("under 1 KB");
    return QString::number(std::llround(double(bytes) / 1024.0)) + QStringLiteral(" KB");
}

} // namespace qb
