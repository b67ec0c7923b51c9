#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/practice/engine/rules.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace qb {

// One exam countdown, counted by the service.
struct Countdown {
    QString label;
    int days = 0;
    QString date;
    std::optional<QString> examBody;
};

// A question the student got wrong, and when it comes back.
struct MistakeEntry {
    qint64 questionId = 0;
    QDateTime dueAt; // UTC
    int streak = 0;  // right answers since it was last wrong
    int step = 0;    // index into the rules' mistake intervals

    bool operator==(const MistakeEntry&) const = default;
};

// The streak as the service counted it.
struct SnapshotStreak {
    int current = 0;
    int longest = 0;
    int freezes = 0;
    std::optional<QDate> lastDay; // the last study day that counted
};

// The daily set the service chose.
struct ServiceDaily {
    QDate day;
    QString kind;
    QList<qint64> questionIds;
};

// The latest progress from the service: the "progress" object of the
// "/sync", "/subjects/hidden" and "/exam-target" replies and of the sign-in
// reply. Its keys:
//   "rules"              the practice rules (Rules::fromJson)
//   "summary"            the progress summary the home and progress pages read
//   "countdown"          [{"label", "days", "date", "exam_body"}]
//   "mistakes"           [{"question_id", "due_at", "streak", "step"}]
//   "seen"               {question id: count}
//   "topics"             {topic id: "1011…", newest first}
//   "streak"             {"current", "longest", "freezes", "last_day"}
//   "daily"              {"day", "kind", "question_ids"}
//   "subject_ids"        the student's subjects (which packs to download)
//   "hidden_subject_ids" the subjects the student hid
//   "reminders"          reminder rules
//   "server_time"
class ProgressSnapshot {
public:
    // Reads a snapshot. Rules that fail their checks throw SnapshotException,
    // as does anything that is not an object or a count outside its sensible
    // range (days, streaks, steps, seen counts); the other members are read
    // leniently (an entry that cannot be read is skipped).
    static ProgressSnapshot fromJson(const Json& raw);

    const Json& raw() const { return raw_; }
    // The object under "summary" ({} when missing).
    Json summary() const;
    const Rules& rules() const { return rules_; }
    const QList<Countdown>& countdowns() const { return countdowns_; }
    const QMap<qint64, MistakeEntry>& mistakes() const { return mistakes_; }
    int seen(qint64 questionId) const { return seen_.value(questionId, 0); }
    QString topicResults(qint64 topicId) const { return topics_.value(topicId); }
    const SnapshotStreak& streak() const { return streak_; }
    const std::optional<ServiceDaily>& daily() const { return daily_; }
    const QList<qint64>& subjectIds() const { return subjectIds_; }
    const QSet<qint64>& hiddenSubjectIds() const { return hidden_; }
    std::optional<QString> serverTime() const;

private:
    Json raw_;
    Rules rules_;
    QList<Countdown> countdowns_;
    QMap<qint64, MistakeEntry> mistakes_;
    QHash<qint64, int> seen_;
    QHash<qint64, QString> topics_;
    SnapshotStreak streak_;
    std::optional<ServiceDaily> daily_;
    QList<qint64> subjectIds_;
    QSet<qint64> hidden_;
};

} // namespace qb
