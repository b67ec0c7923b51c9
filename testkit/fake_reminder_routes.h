#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace qb::test {

// The teacher's own reminders on the fake online service:
//   GET    /school/reminders        {"reminders": the kept list}
//   POST   /school/reminders        keeps the body as a new reminder (an
//                                   "uuid" of its own, "rem-1", "rem-2" ...,
//                                   the "when" and "from" texts made here,
//                                   "email" true) and answers it
//   DELETE /school/reminders/<uuid> drops that reminder (404 when unknown)
// Each route can be made to refuse its next requests.
class FakeReminderRoutes {
public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    explicit FakeReminderRoutes(FakeService& service);

    // The reminders the service keeps, in the order it lists them.
    Json reminders = Json::array();
    // While set, the route answers {"error": "refused", "message": ...} with
    // this status instead.
    struct Refusal {
        int status = 422;
        QString message;
    };
    std::optional<Refusal> refuseList;
    std::optional<Refusal> refuseSet;
    std::optional<Refusal> refuseStop;
    // Answer the list without its "reminders" key.
    bool listWithoutKey = false;

    // Keeps a reminder as the service would after a POST of `body`; returns it.
    Json add(const Json& body);
    // The kept reminders as the school sync hands them to the teacher's
    // computer: "uuid", "title", "body", "time", "starts_on", "repeat",
    // "days" as numbers (1 = Monday) and "ends_on".
    Json rules() const;
    // Runs after a POST kept a reminder and after a DELETE dropped one.
    std::function<void()> changed;
    // The bodies that reached POST, and the ids that reached DELETE.
    const QList<Json>& setBodies() const { return setBodies_; }
    const QStringList& stopped() const { return stopped_; }
    int listReads() const { return listReads_; }

    // The service's words for a reminder's timing ("Every day at 16:00 until 2026-04-01").
    static QString whenText(const Json& body);

    // Answers DELETE for the id (as text), for a reminder a test put in
    // `reminders` itself; add() does it for those it keeps.
    void routeStop(const QString& uuid);

private:

    FakeService& service_;
    QList<Json> setBodies_;
    QMap<QString, Json> kept_; // the POST body of each kept reminder, by uuid
    QStringList stopped_;
    int listReads_ = 0;
    int made_ = 0;
};

} // namespace qb::test
