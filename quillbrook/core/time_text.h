#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qb {

// Times shown on the student's side are Lagos time: UTC plus one hour, read
// field by field, whatever the computer's own time zone. These texts are
// English whatever the system locale.

// The moment moved to UTC plus 3600 s. The result is still marked UTC, so
// its date() and time() read as the Lagos calendar and clock.
QDateTime lagos(const QDateTime& time);

// The program's time of day, on the 24-hour clock: the hour, ":" and the
// minutes in two digits ("9:05", "16:00"). Every time shown goes through it.
QString timeOfDay(const QTime& time);

// The Lagos time of day: "9:05".
QString clockTime(const QDateTime& time);

// The Lagos weekday and month in three letters: "Mon 5 Jan, 9:05".
QString whenText(const QDateTime& time);

// An opening window: "Mon 5 Jan, 9:05–11:00" when both ends fall on the same
// Lagos day; otherwise "Mon 5 Jan, 9:05, closes Tue 6 Jan, 9:00" with either
// part left out when its time is missing; empty when both are.
QString windowText(const std::optional<QDateTime>& opens, const std::optional<QDateTime>& closes);

// The whole seconds from `start` to the earlier of `handIn` and `end`,
// divided by 60 and rounded up. Never below zero.
int minutesUsed(const QDateTime& start, const QDateTime& handIn, const QDateTime& end);

} // namespace qb
