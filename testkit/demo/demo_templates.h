#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace qb::test {

class FakeService;

// A ZIP archive of the files as they stand (stored, not compressed), the
// container of Word and Excel files.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>>& files);

// The import page's two sample files on the service's site:
// "/templates/Quillbrook-Questions-Sample.docx", a short paper typed the way
// the reader reads it, and "/templates/Quillbrook-Questions-Template.xlsx",
// the spreadsheet's columns with one filled row.
QByteArray sampleQuestionsDocx();
QByteArray questionsTemplateXlsx();
void serveQuestionTemplates(FakeService& service);

} // namespace qb::test
