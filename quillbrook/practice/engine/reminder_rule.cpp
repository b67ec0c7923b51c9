#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/practice/engine/json_text.h"

#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/engine/study_day.h"

namespace qb {
namespace {

using engine::textAt;

QDate requiredDay(const Json& json, const char* key) {
    const auto text = textAt(json, key);
    const auto day = text ? parseDay(*text) : std::nullopt;
    if (!day) throw JsonError(key, std::string("reminder: missing or unreadable ") + key);
    return *day;
}

} // namespace

ReminderRule ReminderRule::fromJson(const Json& json) {
    if (!json.is_object()) throw JsonError("", "reminder: not an object");
    ReminderRule rule;
    const auto uuid = textAt(json, "uuid");
    if (!uuid) throw JsonError("uuid", "reminder: missing uuid");
    rule.uuid = *uuid;
    rule.startsOn = requiredDay(json, "starts_on");
    rule.title = textAt(json, "title").value_or(rule.title);
    rule.body = textAt(json, "body");
    if (const auto action = json.find("action"); action != json.end() && action->is_object()) rule.action = *action;
    rule.time = textAt(json, "time").value_or(rule.time);
    rule.repeat = textAt(json, "repeat").value_or(rule.repeat);
    if (const auto days = json.find("days"); days != json.end() && days->is_array())
        for (const Json& day : *days)
            if (day.is_number_integer() && day.get<qint64>() >= 1 && day.get<qint64>() <= 7)
                rule.days.append(int(day.get<qint64>()));
    if (const auto ends = textAt(json, "ends_on")) rule.endsOn = parseDay(*ends);
    if (const auto timetable = json.find("timetable"); timetable != json.end())
        rule.timetable = timetable->is_boolean() && timetable->get<bool>();
    return rule;
}

QList<QDateTime> ReminderRule::ringsAfter(const QDateTime& after, int horizonDays) const {
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    bool hourOk = false;
    int hour = (colon < 0 ? time : time.left(colon)).trimmed().toInt(&hourOk);
    if (!hourOk) hour = 18;
    bool minuteOk = false;
    int minute = colon < 0 ? 0 : time.mid(colon + 1).trimmed().toInt(&minuteOk);
    if (!minuteOk) minute = 0;

    const QDateTime from = after.toUTC();
    QDate day = lagos(from).date();
    if (startsOn > day) day = startsOn;

    QList<QDateTime> rings;
    for (int i = 0; i <= horizonDays; ++i, day = day.addDays(1)) {
        if (endsOn && day > *endsOn) break;
        bool rings_ = false;
        if (repeat == QLatin1String("daily")) rings_ = true;
        else if (repeat == QLatin1String("weekdays")) rings_ = day.dayOfWeek() <= 5;
        else if (repeat == QLatin1String("weekly")) rings_ = days.contains(day.dayOfWeek());
        else rings_ = day == startsOn;
        if (!rings_) continue;
        // hour:minute on the Lagos clock is an hour earlier in UTC.
        const QDateTime ring = QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(hour) * 3600 + qint64(minute) * 60 - 3600);
        if (ring <= from) continue;
        rings.append(ring);
        if (repeat == QLatin1String("once")) break;
    }
    return rings;
}

std::optional<Json> ReminderRule::card() const {
    if (!action) return std::nullopt;
    const Json& a = *action;
    Json params = a.contains("params") && a["params"].is_object() ? a["params"] : Json::object();
    const QString label = textAt(a, "label").value_or(QStringLiteral("Open"));
    const QString kind = textAt(a, "kind").value_or(QString());

    Json card;
    auto make = [&](const char* type, const char* cardKind, const char* icon, Json cardParams) {
        card = Json{{"type", type}, {"kind", cardKind}, {"label", label}, {"icon", icon}, {"params", std::move(cardParams)}};
    };
    if (kind == QLatin1String("study")) {
        make("link", "study", "book", params);
    } else if (kind == QLatin1String("start_practice")) {
        Json merged = Json{{"count", 10}};
        for (const auto& [key, value] : params.items()) merged[key] = value;
        make("link", "start_practice", "book", merged);
    } else if (kind == QLatin1String("start_daily_tessel")) {
        make("action", "start_daily_tessel", "flame", Json::object());
    } else if (kind == QLatin1String("school_tests")) {
        make("link", "open_school_tests", "clock", Json::object());
    } else {
        // "open_page" and any other kind carry the address in their params.
        Json withUrl = params;
        withUrl["url"] = params.contains("url") ? params["url"] : Json(nullptr);
        make("link", kind == QLatin1String("open_page") ? "open_page" : "open_url", "arrow-right", withUrl);
    }
    return card;
}

} // namespace qb
