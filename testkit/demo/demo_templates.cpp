#include "testkit/demo/demo_templates.h"

#include "testkit/fake_service.h"

#include <QtEndian>

#include <array>

namespace qb::test {

namespace {

quint32 crc32(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> out{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            out[i] = c;
        }
        return out;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data) c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

QByteArray xml(const QString& body) { return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body).toUtf8(); }

QString esc(const QString& text) { return text.toHtmlEscaped(); }

const QString kRelsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kDocRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

} // namespace

QByteArray storedZip(const QList<std::pair<QString, QByteArray>>& files) {
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : files) {
        const QByteArray path = name.toUtf8();
        const quint32 crc = crc32(data);
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);  // version needed
        put16(out, 0x0800); // UTF-8 names
        put16(out, 0);   // stored
        put16(out, 0);   // time
        put16(out, 0x21); // date: 1980-01-01
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(path.size()));
        put16(out, 0);
        out += path;
        out += data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint16(path.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += path;
    }
    const quint32 at = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(files.size()));
    put16(out, quint16(files.size()));
    put32(out, quint32(directory.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

QByteArray sampleQuestionsDocx() {
    const QStringList lines = {
        QStringLiteral("SS2 Chemistry: sample test"),
        QStringLiteral("Answer all questions."),
        QStringLiteral("1. What is the relative molecular mass of water (H = 1, O = 16)?"),
        QStringLiteral("A. 16  B. 17  C. 18  D. 20"),
        QStringLiteral("Ans: C"),
        QStringLiteral("2. Which particle has a negative charge?"),
        QStringLiteral("A. proton  B. neutron  C. electron  D. nucleus"),
        QStringLiteral("Ans: C"),
        QStringLiteral("3. Explain why the mole is a useful unit in chemistry. (5 marks)"),
    };
    QString body;
    for (const QString& line : lines)
        body += QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(esc(line));
    return storedZip({
        {QStringLiteral("[Content_Types].xml"),
         xml(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"))},
        {QStringLiteral("_rels/.rels"),
         xml(QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" "
                            "Target=\"word/document.xml\"/></Relationships>")
                 .arg(kRelsNs, kDocRel))},
        {QStringLiteral("word/document.xml"),
         xml(QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                            "<w:body>%1</w:body></w:document>")
                 .arg(body))},
    });
}

QByteArray questionsTemplateXlsx() {
    const QList<QStringList> rows = {
        {QStringLiteral("Number"), QStringLiteral("Question"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
         QStringLiteral("D"), QStringLiteral("Answer"), QStringLiteral("Explanation")},
        {QStringLiteral("1"), QStringLiteral("What is the relative molecular mass of water (H = 1, O = 16)?"),
         QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("C"),
         QStringLiteral("2 × 1 + 16 = 18")},
    };
    QString data;
    for (int r = 0; r < rows.size(); ++r) {
        data += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c)
            data += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t>%3</t></is></c>")
                        .arg(QChar(u'A' + c))
                        .arg(r + 1)
                        .arg(esc(rows[r][c]));
        data += QStringLiteral("</row>");
    }
    const QString sheetNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    return storedZip({
        {QStringLiteral("[Content_Types].xml"),
         xml(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"))},
        {QStringLiteral("_rels/.rels"),
         xml(QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" "
                            "Target=\"xl/workbook.xml\"/></Relationships>")
                 .arg(kRelsNs, kDocRel))},
        {QStringLiteral("xl/workbook.xml"),
         xml(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets><sheet name=\"Questions\" sheetId=\"1\" "
                            "r:id=\"rId1\"/></sheets></workbook>")
                 .arg(sheetNs, kDocRel))},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         xml(QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/worksheet\" "
                            "Target=\"worksheets/sheet1.xml\"/></Relationships>")
                 .arg(kRelsNs, kDocRel))},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         xml(QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>").arg(sheetNs, data))},
    });
}

void serveQuestionTemplates(FakeService& service) {
    const std::pair<const char*, std::pair<QByteArray, QByteArray>> files[] = {
        {"/templates/Quillbrook-Questions-Sample.docx",
         {sampleQuestionsDocx(), "application/vnd.openxmlformats-officedocument.wordprocessingml.document"}},
        {"/templates/Quillbrook-Questions-Template.xlsx",
         {questionsTemplateXlsx(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}},
    };
    for (const auto& [path, file] : files) {
        const QByteArray body = file.first;
        const QByteArray type = file.second;
        const QByteArray name = QByteArray(path).mid(QByteArray(path).lastIndexOf('/') + 1);
        service.routeSite("GET", QString::fromLatin1(path), [body, type, name](const FakeService::Request&) {
            return FakeService::Reply::raw(body)
                .withHeader("Content-Type", type)
                .withHeader("Content-Disposition", "attachment; filename=\"" + name + "\"");
        });
    }
}

} // namespace qb::test
