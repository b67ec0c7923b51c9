#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/record_time.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace qb {

// The one reference to a question: {"uuid"} for a school question, {"id"}
// for a past question of the packs. Exactly one field is set.
struct QuestionRef {
    std::optional<QString> uuid;
    std::optional<qint64> id;

    static QuestionRef ofUuid(QString uuid) { return {std::move(uuid), std::nullopt}; }
    static QuestionRef ofId(qint64 id) { return {std::nullopt, id}; }
    // "uuid" when it is not null (a text), else "id" (an integer); fails
    // otherwise.
    static QuestionRef fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const QuestionRef&, const QuestionRef&) = default;
};

size_t qHash(const QuestionRef& ref, size_t seed = 0) noexcept;

// An examination, test or practice set for classes or chosen students.
struct TAssessment {
    QString uuid;
    qint64 version = 0;
    bool dirty = false; // set from the database row
    bool deleted = false;
    std::optional<qint64> authorId;
    std::optional<QList<qint64>> delegateIds; // absent is not sent up; empty is
    QString title;
    QString kind = QStringLiteral("exam"); // "exam", "test", "practice"
    qint64 subjectId = 0;
    qint64 term = 1;
    std::optional<qint64> seasonId;
    std::optional<QString> instructions;
    QList<qint64> classIds;
    QList<qint64> studentIds;
    qint64 durationMinutes = 40;
    std::optional<QDateTime> opensAt; // UTC
    std::optional<QDateTime> closesAt;
    Json settings = Json::object(); // defaultsFor(kind) and any other keys, kept
    QList<QuestionRef> questions;
    std::optional<QString> refused;
    std::optional<QDateTime> publishedAt;
    std::optional<QDateTime> releasedAt;
    qint64 sat = 0;
    bool locked = false;
    std::optional<bool> publish; // the teacher's wish; absent when not said
    bool close = false;
    bool release = false;

    TAssessment() = default;
    TAssessment(QString uuid, std::optional<qint64> authorId, qint64 subjectId, QString kind, qint64 term,
                std::optional<qint64> seasonId, qint64 durationMinutes, std::optional<Json> settings = std::nullopt);

    // Reads the server's and the stored form; fails (JsonError) without a
    // text "uuid" or with a value of the wrong kind. Times go through
    // schoolTime and never fail.
    static TAssessment fromJson(const Json& json);
    // The stored form; "refused" only when present.
    Json toJson() const;
    // The form the school sync sends for a changed assessment.
    Json toUpload() const;
    // The settings a new assessment of the kind starts with.
    static Json defaultsFor(const QString& kind);

    // "draft", "closed", "scheduled" or "open" at the time.
    QString statusAt(const QDateTime& now) const;
    bool released() const;
    // How many times a student may sit it (0: without limit).
    qint64 attempts() const;
    QString termLabel() const;

private:
    void writeContent(Json& out) const;
};

// One answer of a hand-in.
struct TAnswer {
    std::optional<QString> answerId;
    std::optional<QString> chosen;
    bool correct = false;
    std::optional<QString> feedback;
    std::optional<double> marks;
    QuestionRef ref;
    std::optional<QString> text;
};

// One student's hand-in of an assessment, as the server sends it.
struct TResult {
    qint64 studentId = 0;
    qint64 correct = 0;
    qint64 total = 0;
    double score = 0;
    std::optional<RecordTime> submittedAt;
    bool late = false;
    bool extra = false;
    QStringList notes;
    std::optional<qint64> attemptNo;
    QList<TAnswer> answers;
    std::optional<double> marks;
    std::optional<double> marksTotal;
    qint64 toMark = 0;

    // Fails (JsonError) when "id" is not a text or a value is of the wrong
    // kind; answers without a reference are skipped.
    static TResult fromJson(const Json& json);

    // Scored in marks rather than in right answers.
    bool inMarks() const;
    // The hand-in that counts for each student: a normal attempt beats an
    // extra one, then the higher score, then the earlier.
    static std::map<qint64, TResult> counted(const QList<TResult>& results);
};

} // namespace qb

template <>
struct std::hash<qb::QuestionRef> {
    size_t operator()(const qb::QuestionRef& ref) const noexcept { return qb::qHash(ref); }
};
