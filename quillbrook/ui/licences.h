#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb {

// One licence the program ships under: the packages it covers and its text.
struct LicenceEntry {
    QStringList packages;
    QString text;
};

// The process-wide list of licences of what the program ships (fonts and
// the like), for an "about" view to list. A source is a function run only
// when the licences are first listed, so reading the texts costs nothing at
// start-up.
class Licences {
public:
    using Source = std::function<QList<LicenceEntry>()>;

    static void addSource(Source source);
    // Every entry of every source, in the order the sources were added.
    static QList<LicenceEntry> all();
    // Forgets the sources: for tests.
    static void reset();
};

// The licences of the two shipped text families, "Lexend" and "Bricolage
// Grotesque": the files "Lexend-OFL.txt" and "BricolageGrotesque-OFL.txt" of
// `fontsDir`, read when first listed. A missing file gives an empty text.
void registerFontLicences(const QString& fontsDir);

} // namespace qb
