#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/sitting.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb {

// One question of a finished sitting, marked.
struct MarkedAnswer {
    qint64 questionId = 0;
    QList<qint64> topicIds;
    bool correct = false;
    bool tipUsed = false;
};

// What the service said of the sittings and reports of one "/sync" request.
struct SyncOutcome {
    QStringList accepted;
    QStringList duplicates;
    QList<std::pair<QString, QString>> rejected; // id, reason
    QStringList reportsAccepted;                 // the reports it took
};

// The student's sittings in app.db: the one in progress, the finished ones
// waiting to go up (outbox, local_answers), the history, the past sittings
// kept to reopen, and the question reports. Every write that touches more
// than one row runs in one transaction.
class SittingStore {
public:
    static constexpr int kBatch = 200;       // sittings per "/sync" request
    static constexpr int kPastKept = 100;    // past sittings kept to reopen

    explicit SittingStore(AppDb& db) : db_(db) {}

    // kv "active_school" for a school sitting, else kv "active_sitting".
    void saveActive(const Sitting& sitting);
    // kv "active_sitting" as a sitting, or none (also when it cannot be read).
    std::optional<Sitting> activeSitting();

    // Makes a newly started set the active one. A different set there that
    // was left half-way (one answer or more) is never written over: it
    // moves to the left sets (kv "left_sittings", newest first) until the
    // student carries on with it or throws it away. One transaction.
    void startActive(const Sitting& sitting);
    // Clears kv "active_sitting" when it holds the sitting `id`, unless the
    // stored set has an answer; true when it was cleared.
    bool dropActive(const QString& id);
    // The sets left half-way for a newer one, newest first.
    QList<Sitting> leftSittings();
    // Takes a left set back as the active one (the set it replaces moves
    // aside in turn when it has answers); none when it is no longer kept.
    std::optional<Sitting> resumeLeft(const QString& id);
    // Throws a left set away.
    void dropLeft(const QString& id);

    // Queues a finished sitting for the next sync, in one transaction: the
    // outbox row, one local answer per marked question, the history row
    // (newest 100 kept), the past sitting for practice and daily sittings,
    // and kv "active_sitting" cleared when it holds this sitting.
    void queueFinished(const Sitting& sitting, const QList<MarkedAnswer>& marks, const QDateTime& queuedAt);

    // A past sitting kept on this computer, or none.
    std::optional<Sitting> pastSitting(const QString& id);
    // Keeps a past sitting (kv "sitting:" + id), the newest 100.
    void rememberPast(const Sitting& sitting);

    QList<HistoryItem> history(int limit) { return db_.history(limit); }

    void addReport(const Json& report);
    QList<Json> reports();
    int reportCount();

    // The oldest `limit` outbox sittings, oldest first.
    QList<Json> outboxBatch(int limit = kBatch);
    // The outbox sittings after the first `skip`, oldest first, as compact
    // JSON texts to go into a request as they stand, with the rows they are
    // kept in. A stored text is sent as it is when it is whole JSON; any
    // other is read as outboxBatch reads it, so a damaged row fails the same
    // way (JsonError) and never goes up.
    struct OutboxRun {
        QList<QByteArray> texts;
        QList<qint64> rows;
    };
    OutboxRun outboxRun(int limit, int skip = 0);
    // The rows of the oldest `limit` outbox sittings, oldest first, read
    // from the outbox's index alone.
    QList<qint64> outboxRows(int limit);
    int outboxCount() { return db_.pendingCount(); }

    // Applies one "/sync" answer, in the caller's transaction when there is
    // one: accepted and duplicate sittings leave the outbox with their local
    // answers, and their history rows count as synced; rejected ones move to
    // table rejected with their reason and answers; the reports the service
    // named are deleted. Nothing the answer does not name leaves. Returns
    // how many outbox and report rows left.
    int applySync(const SyncOutcome& outcome, const QDateTime& at);

    // The answers not yet synced.
    QList<LocalAnswer> localAnswers();
    // The study days of the daily sittings waiting in the outbox, and of
    // every daily sitting in the history.
    QList<QDate> unsyncedDailyDays(int dayStartHour);
    QList<QDate> finishedDailyDays(int dayStartHour);
    // The newest submission time in the history, or none.
    std::optional<QDateTime> lastPracticeAt();

    // Forgets everything of the student who used this folder before: the
    // outbox, answers, reports, rejected items, history and every kv entry
    // but the schema version. One transaction.
    void clearLocalData();

private:
    void putLeft(const QList<Sitting>& left);

    AppDb& db_;
};

} // namespace qb
