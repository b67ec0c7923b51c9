#include "testkit/demo/demo_office.h"

#include <QXmlStreamReader>
#include <QtEndian>

#include <zlib.h>

namespace qb::test {

namespace {

quint32 word32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

quint16 word16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// Raw deflate (no zlib header), as ZIP entries hold it.
std::optional<QByteArray> inflated(const QByteArray& data, quint32 size) {
    // Office parts are small; a size past this is no file of questions.
    constexpr quint32 kLargest = 64u << 20;
    if (size > kLargest) return std::nullopt;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

// The text of every element named `text` (in any namespace) inside the
// current element, read to its end.
QString textWithin(QXmlStreamReader& xml, QStringView text) {
    QString out;
    const QStringView end = xml.name();
    int depth = 1;
    while (!xml.atEnd() && depth > 0) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == text) {
                out += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            } else if (xml.name() == u"tab") {
                out += u'\t';
            } else if (xml.name() == u"br") {
                out += u'\n';
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    Q_UNUSED(end)
    return out;
}

// "C12" to 2 (columns counted from 0).
int columnOf(QStringView reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter()) break;
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

} // namespace

std::optional<QMap<QString, QByteArray>> zipParts(const QByteArray& archive) {
    // The end of the central directory: its signature within the last 64 kB.
    constexpr quint32 kEnd = 0x06054b50, kEntry = 0x02014b50, kLocal = 0x04034b50;
    if (archive.size() < 22) return std::nullopt;
    qsizetype end = -1;
    for (qsizetype at = archive.size() - 22; at >= 0 && at >= archive.size() - 22 - 65535; --at)
        if (word32(archive, at) == kEnd) {
            end = at;
            break;
        }
    if (end < 0) return std::nullopt;
    const quint16 count = word16(archive, end + 10);
    qsizetype at = qsizetype(word32(archive, end + 16));
    QMap<QString, QByteArray> parts;
    for (quint16 i = 0; i < count; ++i) {
        if (at < 0 || at + 46 > archive.size() || word32(archive, at) != kEntry) return std::nullopt;
        const quint16 method = word16(archive, at + 10);
        const quint32 crc = word32(archive, at + 16);
        const quint32 packed = word32(archive, at + 20);
        const quint32 size = word32(archive, at + 24);
        const quint16 nameLength = word16(archive, at + 28);
        const quint16 extraLength = word16(archive, at + 30);
        const quint16 commentLength = word16(archive, at + 32);
        const qsizetype local = qsizetype(word32(archive, at + 42));
        if (at + 46 + nameLength > archive.size()) return std::nullopt;
        const QString name = QString::fromUtf8(archive.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;

        if (local < 0 || local + 30 > archive.size() || word32(archive, local) != kLocal) return std::nullopt;
        const qsizetype data = local + 30 + word16(archive, local + 26) + word16(archive, local + 28);
        if (data + qsizetype(packed) > archive.size()) return std::nullopt;
        const QByteArray body = archive.mid(data, qsizetype(packed));
        if (name.endsWith(u'/')) continue; // a folder
        std::optional<QByteArray> plain;
        if (method == 0 && packed == size) plain = body;
        else if (method == 8) plain = inflated(body, size);
        // A part that does not check out spoils the file.
        if (!plain || quint32(::crc32(0, reinterpret_cast<const Bytef*>(plain->constData()), uInt(plain->size()))) != crc)
            return std::nullopt;
        parts.insert(name, *plain);
    }
    return parts;
}

std::optional<QStringList> docxParagraphs(const QMap<QString, QByteArray>& parts) {
    const auto document = parts.constFind(QStringLiteral("word/document.xml"));
    if (document == parts.constEnd()) return std::nullopt;
    QXmlStreamReader xml(*document);
    QStringList paragraphs;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"p")
            paragraphs << textWithin(xml, u"t");
    }
    if (xml.hasError()) return std::nullopt;
    return paragraphs;
}

std::optional<QList<QStringList>> xlsxRows(const QMap<QString, QByteArray>& parts) {
    const auto sheet = parts.constFind(QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet == parts.constEnd()) return std::nullopt;
    QStringList shared;
    if (const auto strings = parts.constFind(QStringLiteral("xl/sharedStrings.xml")); strings != parts.constEnd()) {
        QXmlStreamReader xml(*strings);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") shared << textWithin(xml, u"t");
    }
    QXmlStreamReader xml(*sheet);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"row") {
            rows.append(QStringList());
        } else if (xml.name() == u"c" && !rows.isEmpty()) {
            const QString type = xml.attributes().value(QStringLiteral("t")).toString();
            const int column = columnOf(xml.attributes().value(QStringLiteral("r")));
            QString text;
            if (type == QLatin1String("inlineStr")) {
                text = textWithin(xml, u"t");
            } else {
                const QString value = textWithin(xml, u"v");
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int index = value.toInt(&ok);
                    text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
                } else {
                    text = value;
                }
            }
            QStringList& row = rows.last();
            const int at = column >= 0 ? column : int(row.size());
            while (row.size() <= at && at < 1000) row.append(QString());
            if (at < row.size()) row[at] = text;
        }
    }
    if (xml.hasError()) return std::nullopt;
    return rows;
}

} // namespace qb::test
