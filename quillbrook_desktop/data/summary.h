#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/practice/engine/progress_view.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace qb {

// One past attempt as the service lists it.
struct HistoryRow {
    QString id;
    QString mode = QStringLiteral("practice");
    QString title;
    int questions = 0;
    int correct = 0;
    std::optional<QString> score;
    QDateTime submittedAt;  // UTC

    // Reads one row object. Throws JsonError when "id" or "submitted_at" is
    // missing, a value has the wrong type, or the time is not ISO-8601.
    static HistoryRow fromJson(const Json& json);
};

// One week of the progress chart.
struct SummaryWeek {
    QDateTime start;                  // UTC
    std::optional<double> accuracy;   // fraction of right answers, 0..1
    int questions = 0;
};

// The service's figures for one subject.
struct SummarySubject {
    std::optional<double> accuracy;
    double coverage = 0.0;            // fraction of the syllabus practised
    std::optional<double> readiness;  // estimate of exam readiness, 0..1
    std::optional<AceState> state;
};

struct SummaryAchievement {
    QString type;
    QString title;
    QString detail;
    QDateTime earnedAt;  // UTC
};

// A typed view over the progress summary that the service sends inside the
// student's progress snapshot (the object under "summary"). Every getter
// reads the JSON again; nothing is cached. Missing keys give defaults. An
// element of a list that cannot be read (a required key missing, a value of
// the wrong type, a date that is not ISO-8601) is left out and logged, so one
// bad row never takes a whole page down; a single value of the wrong type
// reads as missing.
class Summary {
public:
    explicit Summary(Json summary) : json_(std::move(summary)) {}

    // The summary of the student's latest progress snapshot, or nullopt
    // when there is no snapshot or it holds no object under "summary".
    static std::optional<Summary> of(const ProgressSnapshot* snapshot);
    // The same from a snapshot's JSON.
    static std::optional<Summary> ofRaw(const Json& snapshotRaw);

    // The practised days. Elements that are not texts come back as their
    // JSON text ("20250305", "1.5").
    QSet<QString> calendar() const;
    // In the service's order.
    QList<HistoryRow> history() const;
    // Oldest first, the current week last.
    QList<SummaryWeek> weeks() const;
    // Of the current week; 0 when missing.
    int weekDays() const;
    int weekQuestions() const;
    // By subject id; a later entry for an id replaces an earlier one.
    std::map<qint64, SummarySubject> subjects() const;
    QList<SummaryAchievement> achievements() const;
    std::optional<QString> school() const;
    std::optional<QString> className() const;

    const Json& json() const { return json_; }

private:
    // The objects of the array under key (anything else skipped; a missing
    // key or a value that is not an array gives none).
    QList<const Json*> list(const char* key) const;
    // The object under key, or an empty object.
    const Json& map(const char* key) const;

    Json json_;
};

} // namespace qb
