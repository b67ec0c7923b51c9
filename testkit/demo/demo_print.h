#pragma once

#include <QString>

namespace qb::test {

// qbm markup as HTML for the demo's printable pages: paragraphs, lists,
// tables, bold, italic and underline, gaps as a line, pictures by their alt
// text, and mathematics and chemistry laid out with sub- and superscripts,
// fractions and roots, so a printed paper never shows raw TeX.
QString qbmToHtml(const QString& markup);

// A printable page: the title, the style the demo's pages share, and the
// body (HTML already).
QByteArray printablePage(const QString& title, const QString& body);

} // namespace qb::test
