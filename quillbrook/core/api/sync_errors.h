#pragma once

#include "quillbrook/core/json.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace qb {

// The short record of sync failures that both sessions keep in kv
// "sync_errors" ({"list": [...]}, oldest first) and send up with the next
// exchange with the service ("app_errors").

inline constexpr int kKeptSyncErrors = 10;
inline constexpr int kSyncDetailLength = 300;

// The failure's text (a QbException's message, else what()) with every run
// of white space made one blank, trimmed, and when longer than 300
// characters cut to 300 followed by "…".
QString syncFailureDetail(const std::exception& error);
QString syncFailureDetail(const QString& text);

// {"at": the time in UTC as ISO-8601 text, "step", "server",
//  "message": syncFailureDetail(error)}.
Json syncErrorRecord(const QDateTime& time, const std::exception& error, const QString& server,
                     const QString& step);

// "Sync did not finish while <step> with <server>. Your work is kept on this
// computer and goes up at the next sync."
QString syncFailureMessage(const QString& server, const QString& step);

// The value when it is a JSON object, else a new empty object. Never fails.
Json jsonMap(const Json& value);

// The kept records from the stored kv value: its "list" when that is a list,
// each entry that is an object as it is and any other as {}; an empty list
// when the value is missing or holds no list.
Json keptSyncErrors(const std::optional<Json>& stored);

// The list with `record` appended, keeping the newest kKeptSyncErrors.
Json withSyncError(Json list, Json record);

// The list without the records that share both "at" and "step" with a record
// of `sent`; records noted while the exchange ran stay.
Json withoutSentErrors(const Json& list, const Json& sent);

} // namespace qb
