#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt texts in GoogleTest's failure messages: a QString is shown
// quoted, a QStringList one quoted text a line. In the global namespace, where
// GoogleTest's printer finds them beside the types. The tests' precompiled
// headers include this, so every test prints the same way.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (const QString& text : texts) *os << "\n  \"" << text.toStdString() << '"';
    *os << " }";
}
