#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::test {

class FakeTeacherRoutes;

// The demo service's reading of a file of questions, in the form the import
// page reviews: "items" (each "row", "status" "ready" or "draft", "type",
// "number", "stem", "view", "options", "answer", "accepted", "marks",
// "explanation", "problems"), "groups", "pictures", "notes" and "unused".
//
// A paper's lines: a question starts "1." or "1)", its options follow as
// "A. …  B. …" (on one line or one each), its answer as "Ans: B" (or
// "Answer:", "Key:"); a question with no options is a gap question when it
// has a blank "____", else a theory question whose "(5 marks)" gives its
// marks. Lines before the first question are its heading.
Json paperFromLines(const QStringList& lines, const QString& source);
// A sheet's rows: the first names the columns ("Number", "Question", "A" to
// "E", "Answer", "Explanation", "Type", "Marks"), each later row a question.
Json paperFromRows(const QList<QStringList>& rows);

// The paper a read request carries (a .docx, a .xlsx, or pasted HTML or
// text), or none when the file is neither a Word nor an Excel file.
std::optional<Json> readDemoPaper(const FakeHttpServer::Request& read);

// Makes the routes read every file or paste for what it holds, and accept its
// rows as the teacher's questions (by `authorId`), ready when complete and
// drafts otherwise, handed to `keep` (the school's records, which every peer
// sends down at the next sync).
void installDemoImports(FakeTeacherRoutes& routes, qint64 authorId, std::function<QDateTime()> now,
                        std::function<void(Json question)> keep);

} // namespace qb::test
