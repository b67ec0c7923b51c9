#pragma once

// Readers shared by the teacher records: both JSON forms a record arrives in
// (the server's and the stored one) go through one lenient reader, in which
// a missing key or null takes the record's default and a value of the wrong
// kind makes the record unreadable (JsonError naming the key).

#include "quillbrook/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace qb::records {

// The key's value, or null when the key is missing.
const Json& valueAt(const Json& obj, std::string_view key);
// True only for the JSON value true; anything else (missing included) false.
bool flag(const Json& obj, std::string_view key);
// A whole number: a JSON integer, or a number without a fraction.
std::optional<qint64> optWhole(const Json& obj, std::string_view key);
// Any number with its fraction dropped.
std::optional<qint64> optTruncated(const Json& obj, std::string_view key);
// The record's identity: a required text.
QString requiredText(const Json& obj, std::string_view key);
// A text value, or a non-text one as its JSON text (5 gives "5").
QString textOf(const Json& value);
// A list whose elements are each given as text; a missing key or null gives
// an empty list, any other non-list fails.
QStringList textList(const Json& obj, std::string_view key);
// The value's list, or nullptr when missing or null; a non-list fails.
const Json* optList(const Json& obj, std::string_view key);

template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}
Json textArray(const QStringList& texts);
Json intArray(const QList<qint64>& ids);

} // namespace qb::records
