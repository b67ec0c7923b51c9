#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace qb {

// What Word put on the clipboard, in the three forms the question reader
// takes: the HTML form (whole, with the header lines Windows puts before
// it), the RTF form and the plain text. Each may be none.
struct WordClipboard {
    std::optional<QString> html;
    std::optional<QString> rtf;
    std::optional<QString> text;

    // Nothing but white space in the HTML and the text. RTF alone counts as
    // empty.
    bool isEmpty() const;

    // The record from the clipboard's raw blocks: HTML as UTF-8 (malformed
    // sequences replaced), RTF as Latin-1, the text as little-endian UTF-16
    // pairs (an odd last byte ignored); each cut before its first NUL.
    static WordClipboard decode(const std::optional<QByteArray>& html, const std::optional<QByteArray>& rtf,
                                const std::optional<QByteArray>& text);

    // Reads the clipboard now, on the calling thread. On Windows through the
    // clipboard calls (up to about 300 ms while another program holds it);
    // elsewhere from the application clipboard's data, in Windows' forms.
    static WordClipboard read();
    // The forms of clipboard data as Windows would give them.
    static WordClipboard fromMimeData(const QMimeData* data);

    friend bool operator==(const WordClipboard&, const WordClipboard&) = default;
};

// Windows' "HTML Format": a header of byte offsets, then the HTML.
struct HtmlClip {
    QByteArray html;     // from StartHTML to EndHTML
    QByteArray fragment; // from StartFragment to EndFragment
};
// The clip's parts when `block` begins with the header and its offsets lie
// in order within the block; none otherwise.
std::optional<HtmlClip> parseHtmlClip(const QByteArray& block);
// The HTML (UTF-8) behind the header Windows puts first: "Version:0.9" and
// the four 10-digit offsets, each line ending in CRLF; the fragment is what
// lies between the StartFragment and EndFragment comments, else all of it.
QByteArray htmlClip(const QByteArray& html);

} // namespace qb
