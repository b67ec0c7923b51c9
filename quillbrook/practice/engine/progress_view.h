#pragma once

#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/rules.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace qb {

// Topic mastery, in the order lists sort by; items without a state come
// after all three.
enum class AceState { aced, nearly, notYet };

// "Aced", "Nearly", "Not yet".
QString aceLabel(AceState state);
// "aced", "nearly", "not_yet".
QString aceKey(AceState state);

// One marked answer of a finished sitting that the service has not taken
// yet (table local_answers).
struct LocalAnswer {
    QString sittingId;
    qint64 questionId = 0;
    QList<qint64> topicIds;
    bool correct = false;
    bool tipUsed = false;
    QDateTime answeredAt; // UTC
};

// The streak on one day.
struct StreakInfo {
    int current = 0; // days
    int longest = 0;
    int freezes = 0;
    bool dayCounts = false; // the day already counts towards the streak
};

// What the student's progress looks like now: the service's latest snapshot
// with the work this computer has not sent yet laid over it. Made fresh on
// every read; it holds no reference to the session.
class ProgressView {
public:
    // `snapshot` may be null (none has come). `answers` are the answers not
    // yet synced, in any order (they are applied in time order).
    // `unsyncedDailyDays` are the study days of daily sittings waiting in the
    // outbox; `finishedDailyDays` the study days of every daily sitting
    // finished on this computer (which includes the waiting ones).
    ProgressView(std::shared_ptr<const ProgressSnapshot> snapshot, QList<LocalAnswer> answers,
                 QList<QDate> unsyncedDailyDays = {}, QList<QDate> finishedDailyDays = {},
                 std::optional<QDateTime> lastPracticeAt = std::nullopt);

    const Rules& rules() const { return rules_; }
    const ProgressSnapshot* snapshot() const { return snapshot_.get(); }
    const std::optional<QDateTime>& lastPracticeAt() const { return lastPracticeAt_; }
    // The answers not yet synced, in time order.
    const QList<LocalAnswer>& localAnswers() const { return answers_; }
    // Whether the snapshot speaks for everything this computer has done: it
    // came after the last practice here and nothing waits to go up.
    bool snapshotCurrent() const;

    // Question id -> its mistake entry: the snapshot's, then the unsynced
    // answers in time order. A wrong answer (re)starts the entry at the
    // first interval; a right one without a tip clears it once the streak
    // reaches the rules' "mistake_clear_after", else moves it a step on.
    const QMap<qint64, MistakeEntry>& mistakes() const { return mistakes_; }

    // The ids whose entry is due at `time` (due time not after it), earliest
    // due first.
    QList<qint64> dueMistakes(const QDateTime& time) const;

    // The snapshot's "seen" count plus the unsynced answers to it.
    int seenCount(qint64 questionId) const;

    AceState stateFor(double accuracy) const;

    StreakInfo streakOn(const QDate& day) const;

    // "1" right, "0" not right: unsynced answers newest first (those with a
    // tip left out), then the snapshot's text; cut to "ace_topic_window".
    QString topicResults(qint64 topicId) const;
    std::optional<double> topicAccuracy(qint64 topicId) const;
    bool topicStarted(qint64 topicId) const;
    // None below "ace_min_answers" results; else stateFor the accuracy.
    std::optional<AceState> topicState(qint64 topicId) const;

private:
    std::shared_ptr<const ProgressSnapshot> snapshot_;
    Rules rules_;
    QList<LocalAnswer> answers_; // time order
    QSet<QDate> unsyncedDailyDays_;
    QSet<QDate> finishedDailyDays_;
    std::optional<QDateTime> lastPracticeAt_;
    QMap<qint64, MistakeEntry> mistakes_;
    QHash<qint64, int> localSeen_;
};

} // namespace qb
