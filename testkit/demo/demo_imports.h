#pragma once

#include "quillbrook/core/json.h"

#include <QDateTime>

#include <functional>

namespace qb::test {

class FakeTeacherRoutes;

// The paper every upload or paste to the demo servers reads as, in our own
// words: a passage with two objective questions, a gap question, a theory
// question with its marks, a note, a line that is no question, and
// "answer_any" 1.
Json demoImportPaper();

// Makes the routes read every file or paste as that paper, and accept its
// rows as the teacher's questions (by `authorId`), ready when complete and
// drafts otherwise, sent down at the next sync.
void installDemoImports(FakeTeacherRoutes& routes, qint64 authorId, std::function<QDateTime()> now);

} // namespace qb::test
