#include "quillbrook/practice/engine/progress_view.h"

#include "quillbrook/core/json.h"

#include <algorithm>

namespace qb {

QString aceLabel(AceState state) {
    switch (state) {
    case AceState::aced: return QStringLiteral("Aced");
    case AceState::nearly: return QStringLiteral("Nearly");
    case AceState::notYet: return QStringLiteral("Not yet");
    }
    return {};
}

QString aceKey(AceState state) {
    switch (state) {
    case AceState::aced: return QStringLiteral("aced");
    case AceState::nearly: return QStringLiteral("nearly");
    case AceState::notYet: return QStringLiteral("not_yet");
    }
    return {};
}

ProgressView::ProgressView(std::shared_ptr<const ProgressSnapshot> snapshot, QList<LocalAnswer> answers,
                           QList<QDate> unsyncedDailyDays, QList<QDate> finishedDailyDays,
                           std::optional<QDateTime> lastPracticeAt)
    : snapshot_(std::move(snapshot)),
      rules_(snapshot_ ? snapshot_->rules() : Rules::builtIn()),
      answers_(std::move(answers)),
      unsyncedDailyDays_(unsyncedDailyDays.cbegin(), unsyncedDailyDays.cend()),
      finishedDailyDays_(finishedDailyDays.cbegin(), finishedDailyDays.cend()),
      lastPracticeAt_(std::move(lastPracticeAt)) {
    std::stable_sort(answers_.begin(), answers_.end(),
                     [](const LocalAnswer& a, const LocalAnswer& b) { return a.answeredAt < b.answeredAt; });
    finishedDailyDays_.unite(unsyncedDailyDays_);

    if (snapshot_) mistakes_ = snapshot_->mistakes();
    const QList<int>& intervals = rules_.mistakeIntervals;
    const int lastStep = std::max(0, int(intervals.size()) - 1);
    auto daysAt = [&](int step) { return intervals.isEmpty() ? 1 : intervals.value(std::clamp(step, 0, lastStep)); };
    for (const LocalAnswer& answer : answers_) {
        localSeen_[answer.questionId] += 1;
        if (!answer.correct) {
            mistakes_.insert(answer.questionId,
                             MistakeEntry{answer.questionId, answer.answeredAt.addDays(daysAt(0)), 0, 0});
            continue;
        }
        if (answer.tipUsed) continue; // a right answer found with a tip proves nothing
        const auto found = mistakes_.find(answer.questionId);
        if (found == mistakes_.end()) continue;
        if (found->streak + 1 >= rules_.mistakeClearAfter) {
            mistakes_.erase(found);
            continue;
        }
        const int step = std::min(found->step + 1, lastStep);
        found->step = step;
        found->streak += 1;
        found->dueAt = answer.answeredAt.addDays(daysAt(step));
    }
}

QList<qint64> ProgressView::dueMistakes(const QDateTime& time) const {
    QList<MistakeEntry> due;
    for (const MistakeEntry& entry : mistakes_)
        if (entry.dueAt <= time) due.append(entry);
    std::stable_sort(due.begin(), due.end(), [](const MistakeEntry& a, const MistakeEntry& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.questionId < b.questionId;
    });
    QList<qint64> ids;
    ids.reserve(due.size());
    for (const MistakeEntry& entry : due) ids.append(entry.questionId);
    return ids;
}

int ProgressView::seenCount(qint64 questionId) const {
    return (snapshot_ ? snapshot_->seen(questionId) : 0) + localSeen_.value(questionId, 0);
}

AceState ProgressView::stateFor(double accuracy) const {
    if (accuracy >= rules_.aceThreshold) return AceState::aced;
    if (accuracy >= rules_.aceNearlyThreshold) return AceState::nearly;
    return AceState::notYet;
}

StreakInfo ProgressView::streakOn(const QDate& day) const {
    StreakInfo info;
    SnapshotStreak streak = snapshot_ ? snapshot_->streak() : SnapshotStreak{};
    info.longest = streak.longest;
    info.freezes = streak.freezes;
    info.current = streak.current;
    if (streak.lastDay) {
        const qint64 gap = streak.lastDay->daysTo(day);
        const qint64 missed = gap - 1;
        // Missed days are forgiven while the freezes held cover them.
        if (missed > 0 && missed > streak.freezes) info.current = 0;
    }
    const bool countedByService = streak.lastDay && *streak.lastDay == day;
    if (unsyncedDailyDays_.contains(day) && !countedByService) info.current += 1;
    info.dayCounts = countedByService || finishedDailyDays_.contains(day);
    // A lower figure from the service (one that lost days, or came before
    // it saw them) is not taken over the days practised here: the unbroken
    // run of days, the service's and this computer's together, up to the
    // day (or the day before, while the day is not done yet) counts when
    // it is longer.
    QSet<QDate> practised(finishedDailyDays_.cbegin(), finishedDailyDays_.cend());
    for (const QDate& d : unsyncedDailyDays_) practised.insert(d);
    if (streak.lastDay)
        for (int back = 0; back < streak.current; ++back) practised.insert(streak.lastDay->addDays(-back));
    QDate at = practised.contains(day) ? day : day.addDays(-1);
    int run = 0;
    while (practised.contains(at)) {
        ++run;
        at = at.addDays(-1);
    }
    info.current = std::max(info.current, run);
    info.longest = std::max(info.longest, info.current);
    return info;
}

QString ProgressView::topicResults(qint64 topicId) const {
    QString results;
    for (auto it = answers_.crbegin(); it != answers_.crend(); ++it) {
        if (it->tipUsed || !it->topicIds.contains(topicId)) continue;
        results.append(it->correct ? QLatin1Char('1') : QLatin1Char('0'));
    }
    if (snapshot_) results.append(snapshot_->topicResults(topicId));
    return results.left(std::max(0, rules_.aceTopicWindow));
}

std::optional<double> ProgressView::topicAccuracy(qint64 topicId) const {
    const QString results = topicResults(topicId);
    if (results.isEmpty()) return std::nullopt;
    return double(results.count(QLatin1Char('1'))) / double(results.size());
}

bool ProgressView::topicStarted(qint64 topicId) const { return !topicResults(topicId).isEmpty(); }

std::optional<AceState> ProgressView::topicState(qint64 topicId) const {
    const QString results = topicResults(topicId);
    if (results.isEmpty() || results.size() < rules_.aceMinAnswers) return std::nullopt;
    return stateFor(double(results.count(QLatin1Char('1'))) / double(results.size()));
}

bool ProgressView::snapshotCurrent() const {
    if (!snapshot_ || !answers_.isEmpty()) return false;
    if (!lastPracticeAt_) return true;
    const std::optional<QString> text = snapshot_->serverTime();
    const std::optional<QDateTime> at = text ? parseIso(*text) : std::nullopt;
    return at && *at >= *lastPracticeAt_;
}

} // namespace qb
