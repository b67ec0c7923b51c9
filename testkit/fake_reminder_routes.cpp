#include "testkit/fake_reminder_routes.h"

namespace qb::test {

namespace {

FakeHttpServer::Reply refusal(const FakeReminderRoutes::Refusal& refusal) {
    return FakeHttpServer::Reply::json(Json{{"error", "refused"}, {"message", refusal.message}}, refusal.status);
}

QString text(const Json& body, const char* key) {
    return body.contains(key) && body[key].is_string() ? body[key].get<QString>() : QString();
}

} // namespace

FakeReminderRoutes::FakeReminderRoutes(FakeService& service) : service_(service) {
    service.route("GET", QStringLiteral("/school/reminders"), [this](const Request&) {
        ++listReads_;
        if (refuseList) return refusal(*refuseList);
        if (listWithoutKey) return Reply::json(Json::object());
        return Reply::json(Json{{"reminders", reminders}});
    });
    service.route("POST", QStringLiteral("/school/reminders"), [this](const Request& request) {
        Json body;
        try {
            body = parseJson(request.body);
        } catch (const std::exception&) {
            return Reply::json(Json{{"error", "bad_request"}, {"message", "Not JSON."}}, 400);
        }
        setBodies_ << body;
        if (refuseSet) return refusal(*refuseSet);
        const Json kept = add(body);
        if (changed) changed();
        return Reply::json(Json{{"reminder", kept}});
    });
}

QString FakeReminderRoutes::whenText(const Json& body) {
    const QString repeat = text(body, "repeat");
    const QString at = QStringLiteral(" at ") + text(body, "time");
    QString when;
    if (repeat == QLatin1String("daily")) when = QStringLiteral("Every day") + at;
    else if (repeat == QLatin1String("weekdays")) when = QStringLiteral("Weekdays") + at;
    else if (repeat == QLatin1String("weekly")) {
        QStringList days;
        for (const Json& day : body.value("days", Json::array())) {
            QString key = day.is_string() ? day.get<QString>() : QString();
            if (!key.isEmpty()) key[0] = key[0].toUpper();
            days << key;
        }
        when = (days.isEmpty() ? QStringLiteral("No day") : days.join(QStringLiteral(", "))) + at;
    } else when = QStringLiteral("Once on ") + text(body, "starts_on") + at;
    const QString until = text(body, "ends_on");
    if (!until.isEmpty()) when += QStringLiteral(" until ") + until;
    return when;
}

Json FakeReminderRoutes::add(const Json& body) {
    const QString uuid = QStringLiteral("rem-") + QString::number(++made_);
    Json kept{{"uuid", uuid}, {"title", text(body, "title")}, {"when", whenText(body)}};
    if (text(body, "repeat") != QLatin1String("once")) kept["from"] = text(body, "starts_on");
    kept["email"] = true;
    if (body.contains("body")) kept["body"] = body["body"];
    reminders.push_back(kept);
    kept_.insert(uuid, body);
    routeStop(uuid);
    return kept;
}

Json FakeReminderRoutes::rules() const {
    static const QStringList days{QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"), QStringLiteral("thu"),
                                  QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun")};
    Json out = Json::array();
    for (const Json& shown : reminders) {
        const QString uuid = text(shown, "uuid");
        if (!kept_.contains(uuid)) continue;
        const Json body = kept_.value(uuid);
        Json rule{{"uuid", uuid}, {"title", text(body, "title")}};
        if (body.contains("body")) rule["body"] = body["body"];
        rule["time"] = text(body, "time");
        rule["starts_on"] = text(body, "starts_on");
        rule["repeat"] = text(body, "repeat");
        Json numbers = Json::array();
        for (const Json& day : body.value("days", Json::array()))
            if (day.is_string()) numbers.push_back(days.indexOf(day.get<QString>()) + 1);
        rule["days"] = numbers;
        if (body.contains("ends_on")) rule["ends_on"] = body["ends_on"];
        out.push_back(rule);
    }
    return out;
}

void FakeReminderRoutes::routeStop(const QString& uuid) {
    service_.route("DELETE", QStringLiteral("/school/reminders/") + uuid, [this, uuid](const Request&) {
        stopped_ << uuid;
        if (refuseStop) return refusal(*refuseStop);
        for (auto it = reminders.begin(); it != reminders.end(); ++it) {
            const Json id = it->value("uuid", Json());
            if ((id.is_string() ? id.get<QString>() : QString::fromUtf8(dumpJson(id))) == uuid) {
                reminders.erase(it);
                kept_.remove(uuid);
                if (changed) changed();
                return Reply::json(Json{{"ok", true}});
            }
        }
        return Reply::json(Json{{"error", "not_found"}, {"message", "No such reminder."}}, 404);
    });
}

} // namespace qb::test
