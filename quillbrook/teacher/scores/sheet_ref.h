#pragma once

#include "quillbrook/teacher/scores/score_book.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QString>

#include <optional>

namespace qb {

class TeacherApp;

// The sheet a score page edits: a class of the score book, a subject (none
// on a kindergarten rubric sheet), a term and the part of the term ("end",
// or "mid" for the kindergarten mid-term results). It ties the sheet on
// screen to its stored or new draft.
struct SheetRef {
    TeacherApp& app;
    ScoreBook book;
    ScoreClass klass;
    std::optional<FName> subject;
    FName term;
    QString which = QStringLiteral("end");

    // The draft key of the sheet; a class without "kind" has normal sheets.
    QString key() const;
    // The stored draft of the sheet, or none.
    std::optional<ScoreDraft> draft() const;
    // The same, shared as the score sync keeps it (none without a sync).
    StoredDraft storedDraft() const;
    // The stored draft, or a new unsaved one for the sheet, which the caller
    // changes and saves.
    ScoreDraft draftNow() const;
};

} // namespace qb
