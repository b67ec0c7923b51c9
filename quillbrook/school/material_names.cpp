#include "quillbrook/school/material_names.h"

#include <QUrl>

namespace qb {

bool isSafeMaterialUuid(const QString& uuid) {
    if (uuid.isEmpty() || uuid.size() > 80 || uuid == QLatin1String(".") || uuid == QLatin1String(".."))
        return false;
    for (const QChar c : uuid) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
                        || u == '_' || u == '-';
        if (!ok) return false;
    }
    return true;
}

bool isSha256Hex(const QString& digest) {
    if (digest.size() != 64) return false;
    for (const QChar c : digest) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f'))) return false;
    }
    return true;
}

bool isFileExtension(const QString& extension) {
    if (extension.isEmpty() || extension.size() > 5) return false;
    for (const QChar c : extension) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))) return false;
    }
    return true;
}

QString downloadExtension(const QString& address, const QString& contentType) {
    const QString path = QUrl(address).path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    if (const qsizetype dot = last.lastIndexOf(QLatin1Char('.')); dot >= 0) {
        const QString ext = last.mid(dot + 1).toLower();
        if (isFileExtension(ext)) return ext;
    }
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type == QLatin1String("application/pdf")) return QStringLiteral("pdf");
    if (type == QLatin1String("application/epub+zip")) return QStringLiteral("epub");
    if (type == QLatin1String("text/plain")) return QStringLiteral("txt");
    return QStringLiteral("bin");
}

} // namespace qb
