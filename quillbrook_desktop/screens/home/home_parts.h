#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook_desktop/screens/result_parts.h"

#include <optional>

namespace qb {

// A label in a text style with an object name (tests and the screens tool
// find the texts by name).
inline QWidget* namedText(const QString& value, const TextStyle& style, const QString& name = {}, bool wrap = false) {
    QWidget* label = styledText(value, style, wrap);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

// The order of mastery states in sorted lists: aced, nearly, not yet, then none.
inline int aceRank(const std::optional<AceState>& state) {
    if (!state) return 3;
    return *state == AceState::aced ? 0 : *state == AceState::nearly ? 1 : 2;
}

} // namespace qb
