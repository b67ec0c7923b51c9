#include "quillbrook_desktop/teacher/scores/sheet_ref.h"

#include "quillbrook_desktop/teacher/scores/score_sync.h"
#include "quillbrook_desktop/teacher/teacher_app.h"

namespace qb {

QString SheetRef::key() const { return ScoreDraft::keyOf(klass.kind(), klass.name(), subject, term, which); }

std::optional<ScoreDraft> SheetRef::draft() const {
    ScoreSync* scores = app.scores();
    return scores ? scores->draft(key()) : std::nullopt;
}

ScoreDraft SheetRef::draftNow() const {
    if (std::optional<ScoreDraft> stored = draft()) return std::move(*stored);
    return ScoreDraft(klass.kind(), klass.name(), book.session(), subject, term, which);
}

} // namespace qb
