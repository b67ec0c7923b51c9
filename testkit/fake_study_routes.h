#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_service.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qb::test {

// The student "Ada Obi" (id 41, SS2) as the service's sign-in names her.
qb::Json studentFixture();

// A complete set of practice rules, as the service sends them.
qb::Json rulesFixture();

// A progress snapshot as the service sends it: the rules, a summary, a WAEC
// countdown, a few mistakes, seen counts, topic results, a streak, the
// subjects and reminders, stamped with `now`.
qb::Json progressFixture(const QDateTime& now);

// The student side of the online service, on a FakeService:
//   POST /login               the account "ada" / "secret" (studentFixture)
//   POST /sync                sittings accepted (kept, then served by
//                             GET /sittings/<id>), or answered as duplicates
//                             or rejected as scripted; reports taken;
//                             the service's progress and time
//   GET  /sittings/<id>       each sitting the service holds
//   POST /school/sync         a school with no tests (FakeSchoolRoutes replaces it)
//   GET  /knowledge/books     the books whose title holds "q"
//   GET  /knowledge/videos    the videos, filtered by "q", "topic_id", "saved"
//   POST /knowledge/videos/<id>/rate and /save, for each fixture video
// "/subjects/hidden" and "/exam-target" are FakeService's own.
class FakeStudyRoutes {
public:
    // Installs the routes; the service's progress becomes progressFixture.
    explicit FakeStudyRoutes(FakeService& service);

    FakeService& service() { return service_; }

    // The sign-in reply for "ada" (FakeService::studentLoginReply with the
    // fixture's progress).
    qb::Json loginReply() const;

    // ---- "/sync" --------------------------------------------------------------
    // The sitting is answered as a duplicate, or rejected with the reason.
    void answerDuplicate(const QString& id) { duplicates_.insert(id); }
    void answerRejected(const QString& id, const QString& reason) { rejected_.insert(id, reason); }
    // The next reply that gets the sitting leaves it out (neither taken nor
    // refused), as a service that did not get to it.
    void leaveOutOnce(const QString& id) { leftOut_.insert(id); }
    // Sittings the service holds by id, in the order they arrived.
    const QMap<QString, qb::Json>& sittings() const { return sittings_; }
    QStringList sittingOrder() const { return order_; }
    // The number of sittings in each "/sync" request, in order, and their ids.
    const QList<int>& batchSizes() const { return batchSizes_; }
    const QList<QStringList>& batchIds() const { return batchIds_; }
    // The "app_errors" and "reports" of each request, in order.
    const QList<qb::Json>& appErrorsSent() const { return appErrors_; }
    const QList<qb::Json>& reportsSent() const { return reports_; }
    // The "/sync" request after the next `requests` ones answers `status`
    // and takes nothing (its sittings are still logged as sent).
    void failSyncAfter(int requests, int status = 422) { failAfter_ = {requests, status}; }
    // "/sync" answers this much later (the service keeps serving meanwhile).
    void setSyncDelayMs(int ms) { syncDelayMs_ = ms; }
    // Off, "/sync" answers as a service built from the interface alone may:
    // "accepted", "duplicates", "rejected", "progress" and "server_time",
    // and no "reports_accepted" (it takes every report it is sent).
    void setNamesReports(bool on) { namesReports_ = on; }
    // A "/sync" body larger than this is refused with 413 and nothing taken
    // (its sittings are still logged as sent); none, the default, takes any.
    void setMaxSyncBodyBytes(std::optional<qsizetype> bytes) { maxBodyBytes_ = bytes; }
    // Keeps a sitting as if it had come up from another computer.
    void holdSitting(const qb::Json& sitting);
    // Called with each sitting "/sync" accepts, before the reply's progress
    // is read (so it may change the service's progress).
    std::function<void(const qb::Json& sitting)> onAccepted;
    // Called before every "/sync" reply reads the service's progress (a
    // service that works its progress out when asked).
    std::function<void()> beforeProgress;

    // ---- Knowledge ---------------------------------------------------------
    QList<qb::Json> books;
    QList<qb::Json> videos;
    QHash<qint64, bool> saved;               // video id -> saved
    QHash<qint64, std::optional<bool>> votes; // video id -> the student's vote

private:
    FakeService::Reply sync(const FakeService::Request& request);
    void serveSitting(const QString& id);
    void installKnowledge();

    FakeService& service_;
    QSet<QString> duplicates_;
    QHash<QString, QString> rejected_;
    QMap<QString, qb::Json> sittings_;
    QStringList order_;
    QSet<QString> leftOut_;
    QList<int> batchSizes_;
    QList<QStringList> batchIds_;
    QList<qb::Json> appErrors_;
    QList<qb::Json> reports_;
    int syncDelayMs_ = 0;
    bool namesReports_ = true;
    std::optional<qsizetype> maxBodyBytes_;
    std::optional<std::pair<int, int>> failAfter_; // requests still taken, status
};

} // namespace qb::test
