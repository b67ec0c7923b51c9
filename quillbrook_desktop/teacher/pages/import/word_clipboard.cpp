#include "quillbrook_desktop/teacher/pages/import/word_clipboard.h"

#include "quillbrook_desktop/teacher/pages/import/clipboard_steps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QSysInfo>

#include <vector>

namespace qb {

namespace {

QString cutAtNul(QString text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
    return text;
}

[[maybe_unused]] std::optional<QByteArray> toBytes(const std::optional<clipboard::Bytes>& block) {
    if (!block) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(block->data()), qsizetype(block->size()));
}

const char kWindowsHtml[] = "application/x-qt-windows-mime;value=\"HTML Format\"";
const char* const kRtfForms[] = {"application/x-qt-windows-mime;value=\"Rich Text Format\"", "text/rtf",
                                 "application/rtf", "text/richtext"};

const QByteArray kStartComment = QByteArrayLiteral("<!--StartFragment-->");
const QByteArray kEndComment = QByteArrayLiteral("<!--EndFragment-->");

} // namespace

bool WordClipboard::isEmpty() const {
    return html.value_or(QString()).trimmed().isEmpty() && text.value_or(QString()).trimmed().isEmpty();
}

WordClipboard WordClipboard::decode(const std::optional<QByteArray>& html, const std::optional<QByteArray>& rtf,
                                    const std::optional<QByteArray>& text) {
    WordClipboard out;
    if (html) out.html = cutAtNul(QString::fromUtf8(*html));
    if (rtf) out.rtf = cutAtNul(QString::fromLatin1(*rtf));
    if (text) {
        std::vector<char16_t> units;
        units.reserve(size_t(text->size() / 2));
        for (qsizetype i = 0; i + 1 < text->size(); i += 2)
            units.push_back(char16_t(quint8(text->at(i)) + 256 * quint8(text->at(i + 1))));
        out.text = cutAtNul(QString::fromUtf16(units.data(), qsizetype(units.size())));
    }
    return out;
}

std::optional<HtmlClip> parseHtmlClip(const QByteArray& block) {
    qint64 startHtml = -1, endHtml = -1, startFragment = -1, endFragment = -1;
    bool version = false;
    qsizetype at = 0;
    // The header: "Key:value" lines up to the first that is not one.
    while (at < block.size()) {
        const qsizetype end = block.indexOf('\n', at);
        if (end < 0) break;
        const QByteArray line = block.mid(at, end - at).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.startsWith('<')) break;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        bool ok = true;
        if (key == "Version") version = true;
        else if (key == "StartHTML") startHtml = value.toLongLong(&ok);
        else if (key == "EndHTML") endHtml = value.toLongLong(&ok);
        else if (key == "StartFragment") startFragment = value.toLongLong(&ok);
        else if (key == "EndFragment") endFragment = value.toLongLong(&ok);
        if (!ok) return std::nullopt;
        at = end + 1;
    }
    if (!version || startHtml < at || startHtml > startFragment || startFragment > endFragment ||
        endFragment > endHtml || endHtml > block.size())
        return std::nullopt;
    return HtmlClip{block.mid(startHtml, endHtml - startHtml), block.mid(startFragment, endFragment - startFragment)};
}

QByteArray htmlClip(const QByteArray& html) {
    // Every offset is written with ten digits, so the header's length is fixed.
    const auto header = [](qint64 a, qint64 b, qint64 c, qint64 d) {
        return QByteArrayLiteral("Version:0.9\r\nStartHTML:") + QByteArray::number(a).rightJustified(10, '0') +
               QByteArrayLiteral("\r\nEndHTML:") + QByteArray::number(b).rightJustified(10, '0') +
               QByteArrayLiteral("\r\nStartFragment:") + QByteArray::number(c).rightJustified(10, '0') +
               QByteArrayLiteral("\r\nEndFragment:") + QByteArray::number(d).rightJustified(10, '0') +
               QByteArrayLiteral("\r\n");
    };
    const qint64 start = header(0, 0, 0, 0).size();
    qint64 fragmentStart = 0, fragmentEnd = html.size();
    const qsizetype open = html.indexOf(kStartComment);
    const qsizetype close = open >= 0 ? html.indexOf(kEndComment, open + kStartComment.size()) : -1;
    if (close >= 0) {
        fragmentStart = open + kStartComment.size();
        fragmentEnd = close;
    }
    return header(start, start + html.size(), start + fragmentStart, start + fragmentEnd) + html;
}

WordClipboard WordClipboard::fromMimeData(const QMimeData* data) {
    if (!data) return {};
    std::optional<QByteArray> html, rtf, text;
    const QString windowsHtml = QString::fromLatin1(kWindowsHtml);
    if (data->hasFormat(windowsHtml)) {
        html = data->data(windowsHtml);
    } else if (data->hasHtml()) {
        const QByteArray plain = data->html().toUtf8();
        html = parseHtmlClip(plain) ? plain : htmlClip(plain);
    }
    for (const char* form : kRtfForms)
        if (data->hasFormat(QString::fromLatin1(form))) {
            rtf = data->data(QString::fromLatin1(form));
            break;
        }
    if (data->hasText()) {
        const QString plain = data->text();
        text = QByteArray(reinterpret_cast<const char*>(plain.utf16()), plain.size() * 2);
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            for (qsizetype i = 0; i + 1 < text->size(); i += 2) std::swap((*text)[i], (*text)[i + 1]);
    }
    return decode(html, rtf, text);
}

WordClipboard WordClipboard::read() {
#ifdef Q_OS_WIN
    // Qt's own conversion would drop the header lines of "HTML Format".
    const clipboard::Blocks blocks = clipboard::readBlocks(clipboard::windowsCalls(), clipboard::windowsSleep);
    return decode(toBytes(blocks.html), toBytes(blocks.rtf), toBytes(blocks.text));
#else
    // Qt waits for the clipboard's owner itself, in place of the ten tries.
    const QClipboard* clip = QGuiApplication::clipboard();
    return fromMimeData(clip ? clip->mimeData() : nullptr);
#endif
}

} // namespace qb
