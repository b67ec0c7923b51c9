#pragma once

#include "quillbrook/core/completer.h"
#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/score_book.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

class ApiClient;
class TeacherDb;

// Sends the teacher's score drafts to Scoreloft through the online service
// and keeps the score book as the service last gave it (teacher.db's
// "score_book" and "score_book_at").
//
// A sheet goes in a push named by a random UUID that stays with it until
// the service has answered for it: a push lost on the way goes again with
// the same UUID and payload, so the service can recognise it. Every change
// after a request is made on the draft as stored at that moment, since the
// teacher keeps typing while pushes are on their way.
//
// On the UI thread; nothing runs on a timer here.
class ScoreSync {
public:
    static constexpr int kPushSize = 40;
    static constexpr qint64 kBookMaxAgeSecs = 600;

    // `notices` is the session's list of notices for the teacher, which this
    // appends to; `now` gives the present time in UTC.
    ScoreSync(TeacherDb& db, QStringList& notices, std::function<QDateTime()> now);
    ~ScoreSync();
    ScoreSync(const ScoreSync&) = delete;
    ScoreSync& operator=(const ScoreSync&) = delete;

    // One score pass: puts queued drafts on their way, posts the sheets in
    // pushes of at most 40, applies the results, and fetches the book after
    // sending, when forced, while a sheet is on its way, when it was never
    // fetched or when it is older than 600 s. A call while a pass runs joins
    // it (its own force is dropped). Fails with the pass's failure.
    QCoro::Task<void> sync(ApiClient& client, bool force = false);

    // Completes once no pass runs (at once when none does); a pass's
    // failure is its callers' and is not passed on here.
    QCoro::Task<void> settled();
    bool busy() const { return running_ != nullptr; }

    // The stored book, or none.
    std::optional<ScoreBook> book();
    // The time of the stored book, or none when absent or unreadable.
    std::optional<QDateTime> bookAt();
    QList<ScoreDraft> drafts();
    // The stored draft of the key, or none. Kept in memory once read or
    // saved here, so a keystroke reads nothing back from the database;
    // every draft written here replaces or drops its copy, and each sync
    // pass drops them all before it reads, so teacher.db stays the record.
    StoredDraft storedDraft(const QString& key);
    std::optional<ScoreDraft> draft(const QString& key);
    // Writes the draft to teacher.db before returning.
    void save(const ScoreDraft& draft);
    // The same, keeping what was written as the key's stored draft, which
    // it gives back (nothing is copied).
    StoredDraft saveKept(ScoreDraft draft);
    // Deletes the stored draft of the key.
    void discard(const QString& key);

    // The latest word about the score sync for the score pages.
    const std::optional<QString>& message() const { return message_; }
    void setMessage(std::optional<QString> message) { message_ = std::move(message); }

private:
    struct Run {
        Completer<bool> done;
        std::exception_ptr error;
    };

    QCoro::Task<void> pass(ApiClient& client, bool force);
    QCoro::Task<void> fetchBook(ApiClient& client);
    void applyPushes(const Json& reply);
    void applyPush(const Json& push);
    void hold(const QStringList& keys, const QString& message, bool unqueue);
    bool anyInFlight();
    // Writes a draft the sync changed; its kept copy goes.
    void store(const ScoreDraft& draft);

    TeacherDb& db_;
    QStringList& notices_;
    std::function<QDateTime()> now_;
    std::optional<QString> message_;
    std::shared_ptr<Run> running_;
    QHash<QString, StoredDraft> kept_; // key -> the stored draft as last read or written
    // False once destroyed: a request that ends later resumes nothing here.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace qb
