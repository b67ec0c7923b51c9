#pragma once

#include "quillbrook/core/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qb {

class Clock;

// One question's answer inside a sitting. Stored form (JSON): "id",
// "question_id", "content_version", "chosen_label", "text", "time_ms",
// "tip_used", "checked", "flagged".
struct AnswerDraft {
    QString id;
    qint64 questionId = 0;
    qint64 contentVersion = 1;
    std::optional<QString> chosenLabel;
    std::optional<QString> text; // the typed answer
    qint64 timeMs = 0;
    bool tipUsed = false;
    bool checked = false;
    bool flagged = false; // the players never change it
    // The verdict shown when the answer was checked (none for an answer a
    // teacher marks, or one never checked): it stands when the question is
    // no longer on this computer at the hand-in. Stored as "right" only
    // when set.
    std::optional<bool> right;

    // A label is chosen, or the text has something other than blanks.
    bool answered() const;

    Json toJson() const;
    // Missing keys take the defaults above; "question_id" is required.
    static AnswerDraft fromJson(const Json& json);
};

// One practice, daily, exam or school sitting. Stored form (JSON), keys in
// this order: "id", "mode", "skin", "kind", "title", "started_at",
// "submitted_at", "deadline_at", "time_up", "question_ids", "position",
// "answers" (question id as decimal text -> AnswerDraft), "criteria".
struct Sitting {
    QString id;
    QString mode;                 // "practice", "daily", "exam", "school", ...
    std::optional<QString> skin;  // "jamb", "cbt"
    std::optional<QString> kind;
    QString title;
    std::optional<QDateTime> startedAt;   // UTC
    std::optional<QDateTime> submittedAt; // UTC
    std::optional<QDateTime> deadlineAt;  // UTC; every exam and timed school sitting
    bool timeUp = false;
    QList<qint64> questionIds;
    int position = 0;
    QMap<qint64, AnswerDraft> answers;
    Json criteria = Json::object();

    // The draft stored for the question; when there is none, a new one is
    // made (a time-ordered id from `clock`, the given content version, no
    // answer) and stored.
    AnswerDraft& answerFor(qint64 questionId, qint64 contentVersion, const Clock& clock);
    // Whether at least one draft holds an answer: a set left half-way.
    bool anyAnswered() const;

    Json toJson() const;
    // Missing keys take the defaults above; "id" is required. Times are
    // ISO-8601; an unreadable one counts as missing.
    static Sitting fromJson(const Json& json);
};

} // namespace qb
