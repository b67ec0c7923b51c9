#pragma once

// A quick read of a stored hand-in's JSON text for the views of an
// assessment's hand-ins, which read hundreds of them at a time: the record
// taken straight from the text without building its JSON tree.

#include "quillbrook/teacher/assessment_records.h"

#include <QByteArrayView>

#include <optional>

namespace qb {

// Exactly the TResult that TResult::fromJson gives for the text, read from
// the plain form hand-ins are kept in (the server's object as it came): the
// fields it reads, each of the kind it takes or null, and any other key of
// any kind passed over. Gives none where the text is anything else (a value
// of another kind, even one the full decode would take, a repeated or
// escaped key, a number of more than 18 digits, a fault of the JSON): the
// full decode then reads it, or fails as it always has.
std::optional<TResult> scanStoredHandIn(QByteArrayView json);

} // namespace qb
