#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

// A study reminder from the service (the student's snapshot) or the school
// (the teacher's reminders page).
struct ReminderRule {
    QString uuid;
    QString title = QStringLiteral("Reminder");
    std::optional<QString> body;
    std::optional<Json> action;
    QString time = QStringLiteral("18:00"); // "HH:MM", Lagos time
    QDate startsOn;
    QString repeat = QStringLiteral("once"); // "once", "daily", "weekdays", "weekly"
    QList<int> days;                         // 1 = Monday … 7 = Sunday
    std::optional<QDate> endsOn;
    bool timetable = false;

    // Reads a rule; a missing (or unreadable) "uuid" or "starts_on" throws
    // JsonError.
    static ReminderRule fromJson(const Json& json);

    // The rule's ring times strictly after `after`, earliest first, over the
    // days from the Lagos date of `after` (or the start date, when later)
    // through `horizonDays` more, stopping after the end date. A "once" rule
    // rings at most once.
    QList<QDateTime> ringsAfter(const QDateTime& after, int horizonDays = 14) const;

    // The assistant card for the rule's action ({"type", "kind", "label",
    // "icon", "params"}), or none without an action.
    std::optional<Json> card() const;
};

} // namespace qb
