#pragma once

#include "quillbrook/core/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace qb {

// A value and the words the dialog shows for it.
struct ReminderChoice {
    QString value;
    QString label;
};

// The repetitions in display order: "once", "daily", "weekdays", "weekly".
const QList<ReminderChoice>& reminderRepeats();
// The days "mon" ... "sun" with their labels "Mon" ... "Sun".
const QList<ReminderChoice>& reminderDays();
// The pages a reminder's button can open; the first ("" "Nothing") is none.
const QList<ReminderChoice>& reminderPages();

// What the new-reminder dialog holds.
struct ReminderForm {
    QString title;
    QString note;
    QDate start;
    QTime time = QTime(16, 0);
    QString repeat = QStringLiteral("once");
    QStringList days; // in the order ticked
    std::optional<QDate> end;
    std::optional<QString> opens;
};

// "2026-03-01": the year, then the month and day with two digits each.
QString reminderDate(const QDate& date);

// The body of POST "/school/reminders", its keys in this order: "title"
// (trimmed, possibly empty), "body" (the trimmed note, only when not blank),
// "time" ("HH:MM"), "starts_on", "repeat", "days" (only for "weekly", even
// when empty), "ends_on" (only with an end date and not for "once") and
// "opens" (only when a page is chosen). Nothing is checked here: the service
// refuses what it will not take.
Json reminderRequest(const ReminderForm& form);

} // namespace qb
