#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/school/proctor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

// One exam under way, read strictly from one element of "/school/live"'s
// "assessments": a text "uuid" is required, and any key of another type
// than its own fails the reading (JsonError).
struct LiveExam {
    QString uuid;
    QString title;
    QString subject;
    QString audience; // "for": whom the exam is for, as the server words it
    qint64 writing = 0;
    qint64 handedIn = 0;

    static LiveExam fromJson(const Json& value);
};

// The exams of a "/school/live" reply, in the server's order ("assessments"
// missing: none). JsonError on an element that is not a proper exam.
QList<LiveExam> readLiveExams(const Json& reply);

// One candidate of the chosen exam. The row keeps its JSON object as it came
// and reads every value from it when asked. Whole-number and text getters
// throw JsonError on a value of another type; flags count only the JSON
// value true; `computer` and `watching` give none for another type.
class LiveRow {
public:
    explicit LiveRow(Json data) : data_(std::move(data)) {}

    const Json& data() const { return data_; }

    // "student_id", required: every request about the candidate names it.
    qint64 studentId() const;
    // "status"; "not_started" when missing.
    QString status() const;
    // Writing or paused.
    bool live() const;
    bool connected() const;
    QString name() const;
    QString admissionNo() const;
    QString className() const;
    std::optional<qint64> answered() const;
    std::optional<qint64> total() const;
    std::optional<qint64> secondsLeft() const;
    std::optional<qint64> lastSeen() const;
    std::optional<qint64> leftScreen() const;
    bool inApp() const;
    // The name of the candidate's computer; an empty text is none.
    std::optional<QString> computer() const;
    // A running watch of this candidate by some teacher, when an object.
    std::optional<Json> watching() const;
    std::optional<QString> score() const;
    bool blocked() const;
    bool locked() const;
    bool exitReady() const;

    // Reads every getter once, so a row of a wrong type fails where the
    // reply is read rather than where it is drawn.
    void check() const;

private:
    Json data_;
};

// One exam's "/school/live/<uuid>" reply.
struct LiveRowsReply {
    QList<LiveRow> rows;      // the server's order
    ProctorSettings proctor;  // watch "off" and no pictures when missing
    QList<Json> notices;      // the object elements only

    // A row without a whole-number "student_id" is left out (no request
    // could name it); any other value of a wrong type fails (JsonError).
    static LiveRowsReply fromJson(const Json& reply);
};

// ---- Request bodies ------------------------------------------------------------

// {"student_id", "action"} and, for "add_time" only, "minutes".
Json liveActBody(qint64 studentId, const QString& action, std::optional<qint64> minutes = std::nullopt);
// To watch: {"student_id", "on": true, "camera"}; to stop: {"student_id", "on": false}.
Json liveWatchBody(qint64 studentId, bool on, bool camera = false);
Json liveKeepBody(qint64 studentId);
// The notice as it goes out: trimmed, at most 300 characters; none when
// nothing is left.
std::optional<QString> liveNoticeText(const QString& typed);
inline constexpr int kLiveNoticeMax = 300;

// A POST reply's "message" when it is a text.
std::optional<QString> liveReplyMessage(const Json& reply);

} // namespace qb
