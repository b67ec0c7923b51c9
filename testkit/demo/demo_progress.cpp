#include "testkit/demo/demo_progress.h"

#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/study_day.h"

#include <QSet>
#include <QStringList>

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
    Attempt attempt{id, sitting.value("mode", QStringLiteral("practice")), sitting.value("title", QString()), 0, 0, at};
    if (const auto ids = sitting.find("question_ids"); ids != sitting.end() && ids->is_array())
        attempt.questions = int(ids->size());
    const auto drafts = sitting.find("answers");
    if (drafts == sitting.end() || !drafts->is_object()) {
        attempts_.append(attempt);
        return;
    }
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
        if (answer.correct) ++attempt.correct;
    }
    attempts_.append(attempt);
}

Json DemoProgress::progress(const Json& baseline, const QDateTime& now) const {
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

    // The summary's calendar and this week, as the progress page reads them.
    auto summary = out.find("summary");
    if (summary != out.end() && summary->is_object()) {
        const QDate today = studyDayOf(now, rules.streakDayStartHour);
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        QSet<QString> calendar;
        if (const auto kept = summary->find("calendar"); kept != summary->end() && kept->is_array())
            for (const Json& day : *kept)
                if (day.is_string()) calendar.insert(day.get<QString>());
        const Json week = summary->value("week", Json::object());
        qint64 questions = week.is_object() ? week.value("questions", qint64(0)) : 0;
        for (const Answer& a : answers_) {
            const QDate day = studyDayOf(a.at, rules.streakDayStartHour);
            calendar.insert(day.toString(Qt::ISODate));
            if (day >= monday && day <= today) ++questions;
        }
        QStringList days(calendar.cbegin(), calendar.cend());
        days.sort();
        int weekDays = 0;
        for (const QString& text : days) {
            const QDate day = QDate::fromString(text, Qt::ISODate);
            if (day.isValid() && day >= monday && day <= today) ++weekDays;
        }
        Json calendarJson = Json::array();
        for (const QString& text : days) calendarJson.push_back(text);
        (*summary)["calendar"] = calendarJson;
        (*summary)["week"] = Json{{"days", weekDays}, {"questions", questions}};

        QList<Attempt> newest = attempts_;
        std::stable_sort(newest.begin(), newest.end(), [](const Attempt& a, const Attempt& b) { return a.at > b.at; });
        Json history = Json::array();
        for (const Attempt& a : newest)
            history.push_back(Json{{"id", a.id},
                                   {"mode", a.mode},
                                   {"title", a.title},
                                   {"questions", a.questions},
                                   {"correct", a.correct},
                                   {"submitted_at", qb::isoUtc(a.at)}});
        if (const auto kept = summary->find("history"); kept != summary->end() && kept->is_array())
            for (const Json& row : *kept) history.push_back(row);
        (*summary)["history"] = history;

        // Each subject as its answers now stand.
        constexpr double kBaselineAnswers = 40;
        QHash<qint64, int> questionsOf;
        for (auto it = keys_.cbegin(); it != keys_.cend(); ++it) ++questionsOf[it->subjectId];
        const Json baseSeen = baseline.value("seen", Json::object());
        if (auto subjects = summary->find("subjects"); subjects != summary->end() && subjects->is_array())
            for (Json& subject : *subjects) {
                const qint64 id = subject.value("id", qint64(0));
                int answered = 0, right = 0;
                QSet<qint64> newlySeen;
                for (const Answer& a : answers_) {
                    if (keys_.value(a.questionId).subjectId != id) continue;
                    ++answered;
                    if (a.correct) ++right;
                    if (!baseSeen.is_object() || !baseSeen.contains(std::to_string(a.questionId))) newlySeen.insert(a.questionId);
                }
                if (answered == 0) continue;
                const double accuracy = (subject.value("accuracy", 0.0) * kBaselineAnswers + right) / (kBaselineAnswers + answered);
                const int total = std::max(1, questionsOf.value(id));
                const double coverage = std::min(1.0, subject.value("coverage", 0.0) + double(newlySeen.size()) / total);
                subject["accuracy"] = accuracy;
                subject["coverage"] = coverage;
                subject["readiness"] = (accuracy + coverage) / 2;
                subject["state"] = accuracy >= 0.75 && coverage >= 0.5 ? "ready" : accuracy >= 0.55 ? "nearly" : "not_yet";
            }
        // This week's row of the weekly trend.
        if (auto weeks = summary->find("weeks"); weeks != summary->end() && weeks->is_array()) {
            int answered = 0, right = 0;
            for (const Answer& a : answers_) {
                const QDate day = studyDayOf(a.at, rules.streakDayStartHour);
                if (day < monday || day > today) continue;
                ++answered;
                if (a.correct) ++right;
            }
            const QString start = monday.toString(Qt::ISODate);
            Json* row = nullptr;
            for (Json& week : *weeks)
                if (week.value("start", QString()) == start) row = &week;
            if (!row && answered > 0) {
                weeks->push_back(Json{{"start", start}, {"accuracy", 0.0}, {"questions", 0}});
                if (weeks->size() > 4) weeks->erase(weeks->begin());
                row = &weeks->back();
            }
            if (row && answered > 0) {
                const qint64 before = row->value("questions", qint64(0));
                const double accuracy = (row->value("accuracy", 0.0) * double(before) + right) / double(before + answered);
                (*row)["questions"] = before + answered;
                (*row)["accuracy"] = accuracy;
            }
        }
    }

    // Today's Daily Tessel, the due mistakes first, until it is done.
    const QDate today = studyDayOf(now, rules.streakDayStartHour);
    if (!dailyDays.contains(today)) {
        QList<qint64> ids;
        for (const qint64 id : view.dueMistakes(now))
            if (keys_.contains(id) && !ids.contains(id)) ids.append(id);
        QList<qint64> rest = keys_.keys();
        std::sort(rest.begin(), rest.end(), [&view](qint64 a, qint64 b) {
            const int sa = view.seenCount(a), sb = view.seenCount(b);
            return sa != sb ? sa < sb : a < b;
        });
        for (const qint64 id : rest) {
            if (ids.size() >= std::max(1, rules.dailySetSize)) break;
            if (!ids.contains(id)) ids.append(id);
        }
        Json list = Json::array();
        for (const qint64 id : ids) list.push_back(id);
        out["daily"] = Json{{"day", today.toString(Qt::ISODate)}, {"kind", "daily"}, {"question_ids", list}};
    } else {
        out.erase("daily");
    }
    return out;
}

} // namespace qb::test
