// Test fixture: the body font the program ships, loaded from QB_FONTS_DIR.
#pragma once

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace qb::test {

inline QFont bodyFont(qreal px = 16) {
    static const bool loaded = [] {
        const QDir dir(qEnvironmentVariable("QB_FONTS_DIR"));
        for (const QString& file : dir.entryList({"Lexend_*.ttf"})) QFontDatabase::addApplicationFont(dir.filePath(file));
        return true;
    }();
    (void)loaded;
    QFont f("Lexend");
    f.setPixelSize(int(px));
    return f;
}

}  // namespace qb::test
