#include "quillbrook_desktop/teacher/pages/reminders/reminder_request.h"

namespace qb {

const QList<ReminderChoice>& reminderRepeats() {
    static const QList<ReminderChoice> repeats{{QStringLiteral("once"), QStringLiteral("Once")},
                                               {QStringLiteral("daily"), QStringLiteral("Every day")},
                                               {QStringLiteral("weekdays"), QStringLiteral("Weekdays")},
                                               {QStringLiteral("weekly"), QStringLiteral("Some days")}};
    return repeats;
}

const QList<ReminderChoice>& reminderDays() {
    static const QList<ReminderChoice> days = [] {
        QList<ReminderChoice> out;
        for (const char* key : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"}) {
            const QString value = QString::fromLatin1(key);
            out.append({value, value.left(1).toUpper() + value.mid(1)});
        }
        return out;
    }();
    return days;
}

const QList<ReminderChoice>& reminderPages() {
    static const QList<ReminderChoice> pages{{QString(), QStringLiteral("Nothing")},
                                             {QStringLiteral("assessments"), QStringLiteral("Assessments")},
                                             {QStringLiteral("submissions"), QStringLiteral("Marking and results")},
                                             {QStringLiteral("question_bank"), QStringLiteral("Question bank")},
                                             {QStringLiteral("new_assessment"), QStringLiteral("A new assessment")},
                                             {QStringLiteral("teaching"), QStringLiteral("Teaching")}};
    return pages;
}

QString reminderDate(const QDate& date) {
    return QString::number(date.year()) + QLatin1Char('-') + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
           QLatin1Char('-') + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

Json reminderRequest(const ReminderForm& form) {
    Json body = Json::object();
    body["title"] = form.title.trimmed();
    const QString note = form.note.trimmed();
    if (!note.isEmpty()) body["body"] = note;
    body["time"] = QStringLiteral("%1:%2")
                       .arg(form.time.hour(), 2, 10, QLatin1Char('0'))
                       .arg(form.time.minute(), 2, 10, QLatin1Char('0'));
    body["starts_on"] = reminderDate(form.start);
    body["repeat"] = form.repeat;
    if (form.repeat == QLatin1String("weekly")) {
        Json days = Json::array();
        for (const QString& day : form.days) days.push_back(day);
        body["days"] = days;
    }
    if (form.repeat != QLatin1String("once") && form.end) body["ends_on"] = reminderDate(*form.end);
    if (form.opens) body["opens"] = *form.opens;
    return body;
}

} // namespace qb
