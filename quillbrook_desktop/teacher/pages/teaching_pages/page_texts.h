#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook_desktop/teacher/views/online_views.h"

#include <QString>

class QWidget;

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace qb {

class ApiClient;
class StyledLabel;
struct TextStyle;

// A share shown to the teacher: the fraction times 100, rounded to a whole
// number with halves away from zero, and "%"; "—" without a value.
QString teacherPercent(std::optional<double> fraction);

// A server value shown as text: a text as it stands, a number as numberText
// writes it, true and false as words, a list as its items so written joined
// by ", ", an object as its JSON; null (or a missing key) as nothing.
QString shownValue(const Json& value);
// The value of `key` in an object so shown; nothing when the reply is no
// object or lacks the key.
QString shownField(const Json& object, const char* key);

// The list under `key`, or an empty list when it is missing or no list.
Json listField(const Json& object, const char* key);

// Fills `page` (a view under the teacher's scope) with an OnlineLoader
// whose load runs `request` on the online service only (never the exam
// server) and whose reply `build` shows.
OnlineLoader* fillWithServiceLoader(QWidget* page, std::function<QCoro::Task<Json>(ApiClient&)> request,
                                    OnlineLoader::Builder build);

// A label of the pages, named for tests, wrapping when asked.
StyledLabel* pageLabel(const QString& text, const TextStyle& style, const char* name, bool wrap = false);

} // namespace qb
