#pragma once

#include "quillbrook/core/json.h"

#include <QString>

#include <optional>

namespace qb {

// The signed-in student, as the sign-in reply gave it (kv "student").
struct StudentInfo {
    std::optional<QString> id;          // the reply's "id", as text
    QString name;
    std::optional<QString> classLevel;  // "SS2", …
    std::optional<QString> signedInWith; // "exam_server" when only the exam server knows this session
    Json raw = Json::object();

    // The first whitespace-separated word of the trimmed name.
    QString firstName() const;

    // Reads the reply's "student" object; anything that is not an object
    // throws JsonError.
    static StudentInfo fromJson(const Json& json);
    // The object as received, with "sign_in" when it was made through the
    // exam server.
    Json toJson() const;
};

} // namespace qb
