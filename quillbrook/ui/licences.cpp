#include "quillbrook/ui/licences.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <utility>

namespace qb {

namespace {

Q_LOGGING_CATEGORY(lcLicences, "qb.licences")

QList<Licences::Source>& sources() {
    static QList<Licences::Source> list;
    return list;
}

} // namespace

void Licences::addSource(Source source) { sources().append(std::move(source)); }

QList<LicenceEntry> Licences::all() {
    QList<LicenceEntry> out;
    for (const Source& source : std::as_const(sources())) out += source();
    return out;
}

void Licences::reset() { sources().clear(); }

void registerFontLicences(const QString& fontsDir) {
    Licences::addSource([fontsDir] {
        const auto read = [&](const QString& stem) {
            QFile file(QDir(fontsDir).filePath(stem + QStringLiteral("-OFL.txt")));
            if (!file.open(QIODevice::ReadOnly)) {
                qCWarning(lcLicences) << "licence text missing:" << file.fileName();
                return QString();
            }
            return QString::fromUtf8(file.readAll());
        };
        return QList<LicenceEntry>{
            {{QStringLiteral("Lexend")}, read(QStringLiteral("Lexend"))},
            {{QStringLiteral("Bricolage Grotesque")}, read(QStringLiteral("BricolageGrotesque"))},
        };
    });
}

} // namespace qb
