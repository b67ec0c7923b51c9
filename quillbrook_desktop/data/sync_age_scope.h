#pragma once

#include "quillbrook/ui/scope.h"
#include "quillbrook_desktop/data/sync_age.h"

namespace qb {

// Hands the session's SyncAge down from the root view.
using SyncAgeScope = Scope<SyncAge, "SyncAgeScope">;

// The moment a view tells the sync's age at: the root's SyncAge (watched),
// brought up to now first, so a view built later moves the others on with
// it; or, in a view shown without one, `clock`'s now.
inline QDateTime syncAgeAt(QWidget* view, const Clock& clock) {
    if (SyncAge* age = SyncAgeScope::maybeOf(view)) {
        age->refresh();
        return age->at();
    }
    return clock.nowUtc();
}

} // namespace qb
