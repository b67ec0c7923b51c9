#include "quillbrook/ui/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

namespace qb {

Q_LOGGING_CATEGORY(lcFonts, "qb.fonts")

namespace {

// Fonts registered so far in this process, by absolute path.
QSet<QString>& loadedFiles() {
    static QSet<QString> files;
    return files;
}

void installFallbacks() {
    QStringList fallbacks{QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Segoe UI Symbol")};
#ifdef Q_OS_LINUX
    const QStringList present = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}) {
        if (present.contains(family, Qt::CaseInsensitive)) fallbacks << family;
    }
#endif
    for (const char* family : {kBodyFamily, kHeadingFamily}) {
        const QString name = QString::fromUtf8(family);
        const QStringList already = QFont::substitutes(name);
        for (const QString& fallback : std::as_const(fallbacks)) {
            if (!already.contains(fallback, Qt::CaseInsensitive)) QFont::insertSubstitution(name, fallback);
        }
    }
}

} // namespace

bool loadFonts(const QString& dir) {
    const QDir folder(dir);
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    int loaded = 0;
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (loadedFiles().contains(path)) {
            ++loaded;
            continue;
        }
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qCWarning(lcFonts).noquote() << "could not load the font" << path;
            continue;
        }
        loadedFiles().insert(path);
        ++loaded;
    }
    installFallbacks();
    if (loaded == 0) {
        qCWarning(lcFonts).noquote() << "no font could be loaded from" << QDir::toNativeSeparators(dir)
                                     << "; text falls back to the system fonts and icons do not show";
        return false;
    }
    return true;
}

QString fontsDirBesideProgram() {
    const QString fromEnv = qEnvironmentVariable("QB_FONTS_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/fonts"));
}

} // namespace qb
