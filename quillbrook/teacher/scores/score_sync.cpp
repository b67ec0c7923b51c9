#include "quillbrook/teacher/scores/score_sync.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook/teacher/while_alive.h"

#include <algorithm>
#include <vector>

namespace qb {

using records::textOf;
using records::valueAt;

namespace {

const QString kBookKey = QStringLiteral("score_book");
const QString kBookAtKey = QStringLiteral("score_book_at");

std::optional<QString> textAt(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    if (!value.is_string()) return std::nullopt;
    return value.get<QString>();
}

bool accepted(const Json& inflight) { return records::flag(inflight, "accepted"); }

// The reply's "pushes": missing or null counts as none; anything else that
// is not a list is a malformed reply.
const Json& pushesOf(const Json& reply) {
    static const Json none = Json::array();
    const Json& pushes = valueAt(reply, "pushes");
    if (pushes.is_null()) return none;
    if (!pushes.is_array()) throw ApiException::badAnswer(200);
    return pushes;
}

// Whether the reply's pushes speak of one of the UUIDs sent.
bool namesAny(const Json& reply, const std::vector<Json>& uuids) {
    for (const Json& push : pushesOf(reply))
        if (push.is_object() && std::find(uuids.begin(), uuids.end(), valueAt(push, "uuid")) != uuids.end()) return true;
    return false;
}

} // namespace

ScoreSync::ScoreSync(TeacherDb& db, QStringList& notices, std::function<QDateTime()> now)
    : db_(db), notices_(notices), now_(std::move(now)) {}

ScoreSync::~ScoreSync() { *alive_ = false; }

std::optional<ScoreBook> ScoreSync::book() {
    std::optional<Json> stored;
    try {
        stored = db_.getJson(kBookKey);
    } catch (const JsonError&) {
        return std::nullopt;
    }
    if (!stored) return std::nullopt;
    return ScoreBook(*stored);
}

std::optional<QDateTime> ScoreSync::bookAt() {
    const auto text = db_.get(kBookAtKey);
    if (!text) return std::nullopt;
    return parseIso(*text);
}

QList<ScoreDraft> ScoreSync::drafts() { return db_.scoreDrafts(); }

StoredDraft ScoreSync::storedDraft(const QString& key) {
    if (const auto kept = kept_.constFind(key); kept != kept_.constEnd()) return *kept;
    auto stored = std::make_shared<const std::optional<ScoreDraft>>(db_.scoreDraft(key));
    kept_.insert(key, stored);
    return stored;
}

std::optional<ScoreDraft> ScoreSync::draft(const QString& key) { return *storedDraft(key); }

void ScoreSync::save(const ScoreDraft& draft) { store(draft); }

StoredDraft ScoreSync::saveKept(ScoreDraft draft) {
    const QString key = draft.key();
    store(draft); // written before anything is kept: a failed write keeps nothing
    auto stored = std::make_shared<const std::optional<ScoreDraft>>(std::move(draft));
    kept_.insert(key, stored);
    return stored;
}

void ScoreSync::discard(const QString& key) {
    kept_.remove(key);
    db_.deleteScoreDraft(key);
}

void ScoreSync::store(const ScoreDraft& draft) {
    kept_.remove(draft.key());
    db_.saveScoreDraft(draft);
}

QCoro::Task<void> ScoreSync::sync(ApiClient& client, bool force) {
    if (const std::shared_ptr<Run> run = running_) {
        co_await run->done.future();
        if (run->error) std::rethrow_exception(run->error);
        co_return;
    }
    auto run = std::make_shared<Run>();
    running_ = run;
    try {
        auto work = pass(client, force);
        co_await std::move(work);
    } catch (...) {
        run->error = std::current_exception();
    }
    running_.reset();
    run->done.complete(true);
    if (run->error) std::rethrow_exception(run->error);
}

QCoro::Task<void> ScoreSync::settled() {
    while (const std::shared_ptr<Run> run = running_) co_await run->done.future();
}

QCoro::Task<void> ScoreSync::pass(ApiClient& client, bool force) {
    // A sync reads the drafts afresh: the database is the record.
    kept_.clear();
    const std::optional<ScoreBook> stored = book();
    const bool sending = !stored || stored->enabled();

    QStringList toSend;
    for (ScoreDraft& draft : db_.scoreDrafts()) {
        if (draft.inflight) {
            if (!accepted(*draft.inflight)) toSend << draft.key();
            continue;
        }
        if (!sending || !draft.queued || !draft.hasWork()) continue;
        const QString uuid = uuidV4();
        Json edits = Json::object();
        for (const QString& tag : draft.sendable()) {
            const Json& row = draft.rows[tag.toStdString()];
            edits[tag.toStdString()] = row.is_object() ? row.value("edits", Json(0)) : Json(0);
        }
        draft.inflight = Json{{"uuid", uuid},
                              {"payload", draft.payload(uuid)},
                              {"edits", edits},
                              {"setup_edits", draft.setupEdits}};
        draft.status = QStringLiteral("waiting");
        draft.message.reset();
        store(draft);
        toSend << draft.key();
    }

    bool answered = false;
    for (qsizetype from = 0; from < toSend.size(); from += kPushSize) {
        const QStringList keys = toSend.mid(from, kPushSize);
        Json sheets = Json::array();
        std::vector<Json> uuids;
        for (const QString& key : keys)
            if (const auto draft = db_.scoreDraft(key); draft && draft->inflight) {
                sheets.push_back(valueAt(*draft->inflight, "payload"));
                uuids.push_back(valueAt(*draft->inflight, "uuid"));
            }
        if (sheets.empty()) continue;

        std::optional<ApiException> refusal;
        Json reply;
        try {
            auto post = whileAlive(alive_, client.json("POST", QStringLiteral("/school/scores"), Json{{"sheets", sheets}}));
            reply = co_await std::move(post);
        } catch (const ApiException& e) {
            if (e.status() != 403 && e.status() != 422) throw;
            refusal = e;
        }
        if (refusal) {
            hold(keys, refusal->message(), refusal->status() == 422);
            message_ = refusal->message();
            break;
        }
        // An answer that speaks of none of these sheets took none of them
        // that anyone can tell: they stay on their way, as after a lost
        // answer, and the pass fails rather than passing for a sync.
        if (!namesAny(reply, uuids))
            throw ApiException(200, QStringLiteral("Scoreloft's answer named none of the sheets sent. They are kept on "
                                                   "this computer and go again at the next sync."),
                               QStringLiteral("no_sheets_named"));
        answered = true;
        applyPushes(reply);
    }

    const std::optional<QDateTime> at = bookAt();
    const bool fresh = at && at->secsTo(now_()) <= kBookMaxAgeSecs;
    if (answered || force || anyInFlight() || !fresh) {
        auto fetch = fetchBook(client);
        co_await std::move(fetch);
    }
}

void ScoreSync::hold(const QStringList& keys, const QString& message, bool unqueue) {
    for (const QString& key : keys) {
        std::optional<ScoreDraft> draft = db_.scoreDraft(key);
        if (!draft) continue;
        draft->inflight.reset();
        draft->status = QStringLiteral("held");
        draft->message = message;
        if (unqueue) draft->queued = false;
        store(*draft);
    }
}

bool ScoreSync::anyInFlight() {
    for (const ScoreDraft& draft : db_.scoreDrafts())
        if (draft.inflight) return true;
    return false;
}

QCoro::Task<void> ScoreSync::fetchBook(ApiClient& client) {
    Json reply;
    try {
        auto get = whileAlive(alive_, client.scoreBook());
        reply = co_await std::move(get);
    } catch (const ApiException& e) {
        if (e.status() != 503 && e.status() != 403) throw;
        message_ = e.message();
        co_return;
    }
    const bool enabled = records::flag(reply, "enabled");
    const std::optional<ScoreBook> stored = book();
    if (!enabled && stored && !valueAt(stored->json(), "book").is_null()) {
        Json kept = stored->json();
        kept["enabled"] = false;
        kept["message"] = valueAt(reply, "message");
        kept["pushes"] = valueAt(reply, "pushes");
        db_.setJson(kBookKey, kept);
    } else {
        db_.setJson(kBookKey, reply);
    }
    db_.set(kBookAtKey, isoUtc(now_()));

    if (!enabled) message_ = textAt(reply, "message");
    else if (valueAt(reply, "fresh") == Json(false))
        message_ = QStringLiteral(
            "Scoreloft could not be reached: these are your classes as they were the last time it answered.");
    else message_.reset();
    applyPushes(reply);
}

void ScoreSync::applyPushes(const Json& reply) {
    for (const Json& push : pushesOf(reply))
        if (push.is_object()) applyPush(push);
}

void ScoreSync::applyPush(const Json& push) {
    const Json& uuid = valueAt(push, "uuid");
    if (!uuid.is_string()) return;
    std::optional<ScoreDraft> found;
    for (ScoreDraft& draft : db_.scoreDrafts()) {
        if (draft.inflight && valueAt(*draft.inflight, "uuid") == uuid) {
            found = std::move(draft);
            break;
        }
    }
    if (!found) return;
    ScoreDraft& draft = *found;
    Json inflight = *draft.inflight;
    const QString status = textAt(push, "status").value_or(QStringLiteral("failed"));
    const Json& resultValue = valueAt(push, "result");
    const Json result = resultValue.is_object() ? resultValue : Json::object();
    const std::optional<QString> message = textAt(result, "message");
    inflight["accepted"] = true;

    if (status == QLatin1String("queued")) {
        draft.inflight = inflight;
        draft.status = QStringLiteral("waiting");
        draft.message = message;
        store(draft);
        return;
    }

    const Json& rowsValue = valueAt(result, "rows");
    const Json rows = rowsValue.is_array() ? rowsValue : Json::array();
    const Json& sentEdits = valueAt(inflight, "edits");
    for (const Json& rowResult : rows) {
        if (!rowResult.is_object()) continue;
        const std::string tag = textOf(valueAt(rowResult, "tag")).toStdString();
        const auto row = draft.rows.find(tag);
        if (row == draft.rows.end()) continue;
        const QString rowStatus = textAt(rowResult, "status").value_or(QString());
        const std::optional<QString> reason = textAt(rowResult, "message");
        if (rowStatus == QLatin1String("saved") || rowStatus == QLatin1String("same")) {
            const Json edits = row->is_object() ? row->value("edits", Json()) : Json();
            const Json& sent = valueAt(sentEdits, tag);
            if (!sent.is_null() && edits == sent) {
                draft.rows.erase(tag);
            } else if (const auto stamp = textAt(rowResult, "stamp"); stamp && row->is_object()) {
                (*row)["stamp"] = *stamp;
            }
            draft.conflicts.erase(tag);
        } else if (rowStatus == QLatin1String("changed")) {
            draft.conflicts[tag] = reason.value_or(QStringLiteral("Changed on Scoreloft since you last synced."));
        } else {
            draft.conflicts[tag] = reason.value_or(QStringLiteral("Scoreloft did not take this row."));
        }
    }

    const bool refused = status == QLatin1String("refused");
    if ((status == QLatin1String("sent") || status == QLatin1String("partly") || (refused && !rows.empty())) &&
        Json(draft.setupEdits) == valueAt(inflight, "setup_edits")) {
        draft.setup.reset();
        draft.maxima.reset();
    }

    draft.inflight.reset();
    draft.status = status;
    draft.message = message;
    draft.sentAt = textAt(push, "sent_at").value_or(isoUtc(now_()));

    if (status == QLatin1String("failed") || (refused && rows.empty())) {
        draft.queued = false;
        notices_ << draft.title() + QStringLiteral(" was not sent to Scoreloft: ") +
                        message.value_or(QStringLiteral("it was refused."));
    } else if (!draft.hasWork()) {
        draft.queued = false;
    }
    if (const qsizetype conflicts = qsizetype(draft.conflicts.size()); conflicts > 0) {
        notices_ << draft.title() + QStringLiteral(": ") +
                        (conflicts == 1 ? QStringLiteral("one row was")
                                        : QString::number(conflicts) + QStringLiteral(" rows were")) +
                        QStringLiteral(" not sent to Scoreloft. Open the sheet to see why.");
    }
    store(draft);
}

} // namespace qb
