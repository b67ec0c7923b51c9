#pragma once

#include <QDateTime>
#include <QString>

namespace qb {

// Short texts for dates and ages. Each reads the fields of the value as they
// are and converts no time zone: callers that want Lagos time pass a value
// already moved with lagos() (quillbrook/core/time_text.h). The names are
// English whatever the system locale.

// "Wed 5 Mar".
QString shortDate(const QDateTime& time);

// "5 March 2025".
QString longDate(const QDateTime& time);
QString longDate(const QDate& day);

// "Wednesday 5 March": the day at the top of a page.
QString dayAndMonth(const QDate& day);

// "Wed 5 Mar, 16:00": shortDate and the time of day on the 24-hour clock.
QString dateAndTime(const QDateTime& time);

// How long before `now` `when` was: "just now", "12 min ago", "3 h ago",
// "yesterday", "5 days ago". A `when` in the future is "just now".
QString ago(const QDateTime& when, const QDateTime& now);

} // namespace qb
