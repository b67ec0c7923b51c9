#pragma once

// Quick reads of stored teacher records for the views that read many of
// them at each build (an assessment's hundreds of hand-ins, every
// assessment): the record taken straight from its JSON text, without
// building the JSON tree, where the text has the plain form it is kept in.
// Anything else is left to the record's full decode, so that odd and
// damaged rows behave as they always have.

#include "quillbrook/teacher/assessment_records.h"

#include <QByteArrayView>

#include <optional>

namespace qb {

// Exactly the record that TResult::fromJson, or TAssessment::fromJson,
// gives for the text, read from the plain form it is kept in (a hand-in as
// the server sent it, an assessment as TAssessment::toJson writes it): the
// fields the full decode reads, each of the kind it takes or null, and any
// other key of any kind passed over. Gives none where the text is anything
// else (a value of another kind, even one the full decode would take, a
// repeated or escaped key, a number of more than 18 digits, a fault of the
// JSON): the full decode then reads it, or fails as it always has.
std::optional<TResult> scanStoredHandIn(QByteArrayView json);
std::optional<TAssessment> scanStoredAssessment(QByteArrayView json);

} // namespace qb
