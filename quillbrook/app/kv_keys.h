#pragma once

#include <QString>

// Names in app.db's key-value table that more than one part of the student's
// session reads or writes.
namespace qb::kv {

// The school sitting in progress, as JSON.
inline const QString activeSchool = QStringLiteral("active_school");
// The id of the exam handed in by the clock that the student has not seen.
inline const QString examUnseen = QStringLiteral("exam_unseen");

} // namespace qb::kv
