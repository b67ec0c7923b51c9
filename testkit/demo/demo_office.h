#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb::test {

// The parts of a ZIP package (a .docx or .xlsx file) by their names, each
// inflated: stored and deflated entries, as Word and Excel write them. None
// when the bytes are no ZIP archive, or an entry is broken or in a method
// other than those two.
std::optional<QMap<QString, QByteArray>> zipParts(const QByteArray& archive);

// The paragraphs of a Word document's "word/document.xml", each the text of
// its runs (tabs as tabs, breaks as new lines), in order; none without it.
std::optional<QStringList> docxParagraphs(const QMap<QString, QByteArray>& parts);

// The rows of an Excel workbook's first sheet, each the texts of its cells by
// column (A first; a missing cell is empty), shared and inline strings and
// numbers alike; none without a sheet.
std::optional<QList<QStringList>> xlsxRows(const QMap<QString, QByteArray>& parts);

} // namespace qb::test
