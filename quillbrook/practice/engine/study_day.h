#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qb {

// The study day: the calendar date, in UTC+1, of `trustedNow` less the
// rules' day-start hour. A student who practises at 00:30 with a day start of
// 2 still practises on the day before.
QDate studyDay(const QDateTime& trustedNow, int dayStartHour);

// The study day a moment falls on, the same way.
inline QDate studyDayOf(const QDateTime& moment, int dayStartHour) { return studyDay(moment, dayStartHour); }

// "2026-01-05".
QString dayText(const QDate& day);
// Reads "YYYY-MM-DD"; none for anything else.
std::optional<QDate> parseDay(const QString& text);

} // namespace qb
