#include "testkit/demo/demo_progress.h"

#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/study_day.h"

#include <QSet>

#include <algorithm>

#include <memory>

namespace qb::test {

void DemoProgress::receive(const Json& sitting) {
    if (!sitting.is_object()) return;
    const QString id = sitting.value("id", QString());
    if (id.isEmpty() || sittingIds_.contains(id)) return;
    sittingIds_.append(id);
    const auto timeOf = [&](const char* key) -> std::optional<QDateTime> {
        const auto found = sitting.find(key);
        if (found == sitting.end() || !found->is_string()) return std::nullopt;
        return qb::parseIso(found->get<QString>());
    };
    const QDateTime at = timeOf("submitted_at").value_or(timeOf("started_at").value_or(QDateTime()));
    if (!at.isValid()) return;
    if (sitting.value("mode", QString()) == QLatin1String("daily")) dailyFinishedAt_.append(at);
    const auto drafts = sitting.find("answers");
    if (drafts == sitting.end() || !drafts->is_object()) return;
    for (const auto& [key, draft] : drafts->items()) {
        if (!draft.is_object() || !draft.contains("question_id") || !draft["question_id"].is_number_integer()) continue;
        const qint64 questionId = draft["question_id"].get<qint64>();
        const auto chosen = draft.find("chosen_label");
        const auto known = keys_.constFind(questionId);
        // Unanswered questions and questions the demo does not have mark
        // nothing, as on the service.
        if (chosen == draft.end() || !chosen->is_string() || known == keys_.constEnd()) continue;
        Answer answer;
        answer.questionId = questionId;
        answer.topicIds = known->topicIds;
        answer.correct = chosen->get<QString>() == known->answer;
        answer.tipUsed = draft.value("tip_used", false);
        answer.at = at;
        answers_.append(answer);
    }
}

Json DemoProgress::progress(const Json& baseline) const {
    auto snapshot = std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(baseline));
    const Rules& rules = snapshot->rules();
    QList<LocalAnswer> answers;
    QSet<qint64> topics;
    for (const Answer& a : answers_) {
        answers.append(LocalAnswer{QString(), a.questionId, a.topicIds, a.correct, a.tipUsed, a.at});
        for (qint64 topic : a.topicIds) topics.insert(topic);
    }
    QList<QDate> dailyDays;
    for (const QDateTime& at : dailyFinishedAt_) dailyDays.append(studyDayOf(at, rules.streakDayStartHour));
    const ProgressView view(snapshot, answers);

    Json out = baseline;
    Json mistakes = Json::array();
    for (const MistakeEntry& entry : view.mistakes())
        mistakes.push_back(Json{{"question_id", entry.questionId},
                                {"due_at", qb::isoUtc(entry.dueAt)},
                                {"streak", entry.streak},
                                {"step", entry.step}});
    out["mistakes"] = mistakes;

    Json seen = baseline.value("seen", Json::object());
    if (!seen.is_object()) seen = Json::object();
    for (const Answer& a : answers_) seen[std::to_string(a.questionId)] = view.seenCount(a.questionId);
    out["seen"] = seen;

    Json topicResults = baseline.value("topics", Json::object());
    if (!topicResults.is_object()) topicResults = Json::object();
    for (qint64 topic : topics) topicResults[std::to_string(topic)] = view.topicResults(topic);
    out["topics"] = topicResults;

    // The streak moves on one finished day at a time, by the engine's rule
    // for a day that is not counted yet.
    QList<QDate> days(dailyDays.cbegin(), dailyDays.cend());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    Json streak = baseline.value("streak", Json::object());
    for (const QDate& day : days) {
        Json step = baseline;
        step["streak"] = streak;
        const auto stepSnapshot = std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(step));
        const StreakInfo info = ProgressView(stepSnapshot, {}, {day}, {day}).streakOn(day);
        streak = Json{{"current", info.current},
                      {"longest", info.longest},
                      {"freezes", info.freezes},
                      {"last_day", dayText(day)}};
    }
    out["streak"] = streak;
    return out;
}

} // namespace qb::test
