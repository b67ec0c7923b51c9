#pragma once

#include "quillbrook/core/json.h"

#include <QString>

#include <optional>

namespace qb::engine {

// The text at `key` of a JSON object; none when the key is missing, the value
// is not text, or `object` is not an object. The service's optional fields
// are read this leniently so one odd value cannot fail a whole snapshot.
inline std::optional<QString> textAt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

} // namespace qb::engine
