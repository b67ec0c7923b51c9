#include "quillbrook/teacher/scores/sheet_ref.h"

#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_app.h"

namespace qb {

QString SheetRef::key() const { return ScoreDraft::keyOf(klass.kind(), klass.name(), subject, term, which); }

std::optional<ScoreDraft> SheetRef::draft() const {
    ScoreSync* scores = app.scores();
    return scores ? scores->draft(key()) : std::nullopt;
}

StoredDraft SheetRef::storedDraft() const {
    ScoreSync* scores = app.scores();
    return scores ? scores->storedDraft(key()) : std::make_shared<const std::optional<ScoreDraft>>();
}

ScoreDraft SheetRef::draftNow() const {
    if (const StoredDraft stored = storedDraft(); *stored) return **stored;
    return ScoreDraft(klass.kind(), klass.name(), book.session(), subject, term, which);
}

} // namespace qb
