#include "quillbrook/app/sitting_store.h"
#include "quillbrook/app/kv_keys.h"
#include "quillbrook/core/json_check.h"

#include "quillbrook/practice/engine/study_day.h"

#include <algorithm>

namespace qb {
namespace {

const QString kActiveSitting = QStringLiteral("active_sitting");
const QString kPastIndex = QStringLiteral("sitting_recent");
const QString kLeftSittings = QStringLiteral("left_sittings");

QString pastKey(const QString& id) { return QStringLiteral("sitting:") + id; }

QString compact(const Json& value) { return QString::fromUtf8(dumpJson(value)); }

QList<qint64> idsFrom(const QString& text) {
    QList<qint64> ids;
    try {
        const Json list = parseJson(text.toUtf8());
        if (list.is_array())
            for (const Json& id : list)
                if (id.is_number_integer()) ids.append(id.get<qint64>());
    } catch (const JsonError&) {
    }
    return ids;
}

std::optional<Sitting> sittingFrom(const std::optional<Json>& json) {
    if (!json) return std::nullopt;
    try {
        return Sitting::fromJson(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void SittingStore::saveActive(const Sitting& sitting) {
    db_.putJson(sitting.mode == QLatin1String("school") ? kv::activeSchool : kActiveSitting, sitting.toJson());
}

std::optional<Sitting> SittingStore::activeSitting() { return sittingFrom(db_.getJson(kActiveSitting)); }

bool SittingStore::dropActive(const QString& id) {
    bool dropped = false;
    db_.db().transact([&] {
        const std::optional<Sitting> current = activeSitting();
        if (!current || current->id != id || current->anyAnswered()) return;
        db_.remove(kActiveSitting);
        dropped = true;
    });
    return dropped;
}

QList<Sitting> SittingStore::leftSittings() {
    QList<Sitting> list;
    const std::optional<Json> kept = db_.getJson(kLeftSittings);
    if (!kept) return list;
    const auto sittings = kept->find("sittings");
    if (sittings == kept->end() || !sittings->is_array()) return list;
    for (const Json& entry : *sittings)
        if (std::optional<Sitting> sitting = sittingFrom(entry)) list.append(std::move(*sitting));
    return list;
}

void SittingStore::putLeft(const QList<Sitting>& left) {
    if (left.isEmpty()) {
        db_.remove(kLeftSittings);
        return;
    }
    Json list = Json::array();
    for (const Sitting& sitting : left) list.push_back(sitting.toJson());
    db_.putJson(kLeftSittings, Json{{"sittings", list}});
}

void SittingStore::startActive(const Sitting& sitting) {
    db_.db().transact([&] {
        const std::optional<Sitting> current = activeSitting();
        if (current && current->id != sitting.id && current->anyAnswered()) {
            QList<Sitting> left = leftSittings();
            left.removeIf([&](const Sitting& s) { return s.id == current->id; });
            left.prepend(*current);
            putLeft(left);
        }
        saveActive(sitting);
    });
}

std::optional<Sitting> SittingStore::resumeLeft(const QString& id) {
    std::optional<Sitting> resumed;
    db_.db().transact([&] {
        QList<Sitting> left = leftSittings();
        for (qsizetype i = 0; i < left.size(); ++i)
            if (left[i].id == id) {
                resumed = left.takeAt(i);
                break;
            }
        if (!resumed) return;
        putLeft(left);
        startActive(*resumed);
    });
    return resumed;
}

void SittingStore::dropLeft(const QString& id) {
    db_.db().transact([&] {
        QList<Sitting> left = leftSittings();
        if (left.removeIf([&](const Sitting& s) { return s.id == id; }) > 0) putLeft(left);
    });
}

void SittingStore::queueFinished(const Sitting& sitting, const QList<MarkedAnswer>& marks, const QDateTime& queuedAt) {
    Db& db = db_.db();
    const QString submitted = isoUtc(sitting.submittedAt.value_or(queuedAt));
    db.transact([&] {
        db.execute("INSERT INTO outbox (id, json, queued_at) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(id) DO UPDATE SET json = excluded.json",
                   sitting.id, compact(sitting.toJson()), isoUtc(queuedAt));
        db.execute("DELETE FROM local_answers WHERE sitting_id = ?1", sitting.id);
        Stmt insert = db.prepare("INSERT INTO local_answers (sitting_id, question_id, topic_ids, correct, tip_used, "
                                 "answered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        int correct = 0;
        for (const MarkedAnswer& mark : marks) {
            Json topics = Json::array();
            for (const qint64 t : mark.topicIds) topics.push_back(t);
            insert.bindAll(sitting.id, mark.questionId, compact(topics), mark.correct, mark.tipUsed, submitted);
            insert.run();
            insert.reset();
            if (mark.correct) ++correct;
        }

        HistoryItem item;
        item.id = sitting.id;
        item.mode = sitting.mode;
        item.title = sitting.title;
        if (const auto subject = sitting.criteria.find("subject_id");
            subject != sitting.criteria.end() && subject->is_number_integer())
            item.subjectId = subject->get<qint64>();
        item.correct = correct;
        item.total = int(sitting.questionIds.size());
        item.submittedAt = sitting.submittedAt.value_or(queuedAt);
        db_.addHistory(item);

        if (sitting.mode == QLatin1String("practice") || sitting.mode == QLatin1String("daily")) rememberPast(sitting);

        if (const auto active = db_.getJson(kActiveSitting);
            active && active->value("id", std::string()) == sitting.id.toStdString())
            db_.remove(kActiveSitting);
    });
}

std::optional<Sitting> SittingStore::pastSitting(const QString& id) { return sittingFrom(db_.getJson(pastKey(id))); }

void SittingStore::rememberPast(const Sitting& sitting) {
    db_.db().transact([&] {
        db_.putJson(pastKey(sitting.id), sitting.toJson());
        QStringList ids{sitting.id};
        if (const auto index = db_.getJson(kPastIndex); index && index->contains("ids") && (*index)["ids"].is_array())
            for (const Json& id : (*index)["ids"])
                if (id.is_string() && id.get<QString>() != sitting.id) ids.append(id.get<QString>());
        while (ids.size() > kPastKept) db_.remove(pastKey(ids.takeLast()));
        Json list = Json::array();
        for (const QString& id : ids) list.push_back(id);
        db_.putJson(kPastIndex, Json{{"ids", list}});
    });
}

void SittingStore::addReport(const Json& report) {
    db_.db().execute("INSERT INTO reports (id, json) VALUES (?1, ?2) ON CONFLICT(id) DO UPDATE SET json = excluded.json",
                     QString::fromStdString(report.value("id", std::string())), compact(report));
}

QList<Json> SittingStore::reports() {
    QList<Json> list;
    Stmt stmt = db_.db().query("SELECT json FROM reports ORDER BY rowid");
    while (stmt.next()) {
        try {
            list.append(parseJson(stmt.text(0).toUtf8()));
        } catch (const JsonError&) {
        }
    }
    return list;
}

int SittingStore::reportCount() { return int(db_.db().scalar("SELECT count(*) FROM reports").value_or(0)); }

QList<Json> SittingStore::outboxBatch(int limit) {
    QList<Json> batch;
    Stmt stmt = db_.db().query("SELECT json FROM outbox ORDER BY queued_at, rowid LIMIT ?1", limit);
    while (stmt.next()) batch.append(parseJson(stmt.text(0).toUtf8()));
    return batch;
}

SittingStore::OutboxRun SittingStore::outboxRun(int limit, int skip) {
    OutboxRun run;
    Stmt stmt = db_.db().query("SELECT rowid, json FROM outbox ORDER BY queued_at, rowid LIMIT ?1 OFFSET ?2", limit,
                               std::max(0, skip));
    while (stmt.next()) {
        run.rows.append(stmt.int64(0));
        QByteArray stored = stmt.blob(1);
        if (isJsonText(stored)) run.texts.append(std::move(stored));
        else run.texts.append(dumpJson(parseJson(stmt.text(1).toUtf8())));
    }
    return run;
}

QList<qint64> SittingStore::outboxRows(int limit) {
    QList<qint64> rows;
    Stmt stmt = db_.db().query("SELECT rowid FROM outbox ORDER BY queued_at, rowid LIMIT ?1", limit);
    while (stmt.next()) rows.append(stmt.int64(0));
    return rows;
}

int SittingStore::applySync(const SyncOutcome& outcome, const QDateTime& at) {
    Db& db = db_.db();
    int removed = 0;
    db.transact([&] {
        Stmt dropOutbox = db.prepare("DELETE FROM outbox WHERE id = ?1");
        Stmt dropAnswers = db.prepare("DELETE FROM local_answers WHERE sitting_id = ?1");
        Stmt markSynced = db.prepare("UPDATE history SET synced = 1 WHERE id = ?1");
        for (const QStringList* ids : {&outcome.accepted, &outcome.duplicates}) {
            for (const QString& id : *ids) {
                dropOutbox.bindAll(id).run();
                dropOutbox.reset();
                removed += db.changes();
                dropAnswers.bindAll(id).run();
                dropAnswers.reset();
                markSynced.bindAll(id).run();
                markSynced.reset();
            }
        }
        for (const auto& [id, reason] : outcome.rejected) {
            Stmt row = db.query("SELECT json FROM outbox WHERE id = ?1", id);
            if (!row.next()) continue;
            Json moved = Json{{"sitting", parseJson(row.text(0).toUtf8())}, {"answers", Json::array()}};
            Stmt answers = db.query("SELECT question_id, topic_ids, correct, tip_used, answered_at FROM local_answers "
                                    "WHERE sitting_id = ?1 ORDER BY id",
                                    id);
            while (answers.next()) {
                Json topics = Json::array();
                for (const qint64 t : idsFrom(answers.text(1))) topics.push_back(t);
                moved["answers"].push_back(Json{{"question_id", answers.int64(0)},
                                                {"topic_ids", topics},
                                                {"correct", answers.int64(2) == 1},
                                                {"tip_used", answers.int64(3) == 1},
                                                {"answered_at", answers.text(4)}});
            }
            db.execute("INSERT INTO rejected (id, json, reason, at) VALUES (?1, ?2, ?3, ?4) "
                       "ON CONFLICT(id) DO UPDATE SET json = excluded.json, reason = excluded.reason, at = excluded.at",
                       id, compact(moved), reason, isoUtc(at));
            dropOutbox.bindAll(id).run();
            dropOutbox.reset();
            removed += db.changes();
            dropAnswers.bindAll(id).run();
            dropAnswers.reset();
        }
        Stmt dropReport = db.prepare("DELETE FROM reports WHERE id = ?1");
        for (const QString& id : outcome.reportsAccepted) {
            dropReport.bindAll(id).run();
            dropReport.reset();
            removed += db.changes();
        }
    });
    return removed;
}

QList<LocalAnswer> SittingStore::localAnswers() {
    QList<LocalAnswer> answers;
    Stmt stmt = db_.db().query(
        "SELECT sitting_id, question_id, topic_ids, correct, tip_used, answered_at FROM local_answers ORDER BY id");
    while (stmt.next()) {
        LocalAnswer answer;
        answer.sittingId = stmt.text(0);
        answer.questionId = stmt.int64(1);
        answer.topicIds = stmt.isNull(2) ? QList<qint64>() : idsFrom(stmt.text(2));
        answer.correct = stmt.int64(3) == 1;
        answer.tipUsed = stmt.int64(4) == 1;
        answer.answeredAt = parseIso(stmt.text(5)).value_or(QDateTime());
        answers.append(answer);
    }
    return answers;
}

QList<QDate> SittingStore::unsyncedDailyDays(int dayStartHour) {
    QList<QDate> days;
    Stmt stmt = db_.db().query("SELECT json_extract(json, '$.submitted_at') FROM outbox "
                               "WHERE json_extract(json, '$.mode') = 'daily'");
    while (stmt.next())
        if (const auto at = parseIso(stmt.text(0))) days.append(studyDayOf(*at, dayStartHour));
    return days;
}

QList<QDate> SittingStore::finishedDailyDays(int dayStartHour) {
    QList<QDate> days;
    Stmt stmt = db_.db().query("SELECT submitted_at FROM history WHERE mode = 'daily'");
    while (stmt.next())
        if (const auto at = parseIso(stmt.text(0))) days.append(studyDayOf(*at, dayStartHour));
    return days;
}

std::optional<QDateTime> SittingStore::lastPracticeAt() {
    Stmt stmt = db_.db().query("SELECT max(submitted_at) FROM history");
    if (!stmt.next() || stmt.isNull(0)) return std::nullopt;
    return parseIso(stmt.text(0));
}

void SittingStore::clearLocalData() {
    db_.db().transact([&] {
        db_.db().script("DELETE FROM outbox; DELETE FROM local_answers; DELETE FROM reports; DELETE FROM rejected; "
                        "DELETE FROM history; DELETE FROM kv WHERE key <> 'schema';");
    });
}

} // namespace qb
