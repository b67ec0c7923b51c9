#pragma once

#include "quillbrook/teacher/assessment_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class SeededRandom;
class TeacherApp;

// One question that a draw may take: its class level (none: any), its
// reference and its topic names.
struct DrawCandidate {
    std::optional<QString> level;
    QuestionRef ref;
    QSet<QString> topics;
};

// Where the draw takes questions from: "both", "school" or "pool".
namespace drawsource {
inline const QString both = QStringLiteral("both");
inline const QString school = QStringLiteral("school");
inline const QString pool = QStringLiteral("pool");
} // namespace drawsource

// Whether the subject's past questions are on this computer (its packs
// installed).
bool pastQuestionsOnComputer(TeacherApp& app, qint64 subjectId);

// The class levels offered, in order.
const QStringList& drawLevels();

// The candidates of a subject from `source`, never one of `inAssessment`:
// the school's ready questions (unless "pool"), then the past questions of
// the installed packs (unless "school").
QList<DrawCandidate> drawCandidates(TeacherApp& app, qint64 subjectId, const QSet<QuestionRef>& inAssessment,
                                    const QString& source);
// Every topic name of the candidates, sorted by character codes.
QStringList drawTopics(const QList<DrawCandidate>& candidates);
// The references of the candidates that match the level (none: any; a
// candidate without one matches every level) and the ticked topics (empty:
// any; else at least one of its topics is ticked), in candidate order.
QList<QuestionRef> drawMatching(const QList<DrawCandidate>& candidates, const std::optional<QString>& level,
                                const QSet<QString>& ticked);
// How many the count box asks for: trimmed, read as a whole number (0 when
// it is not one), held within 0 to 200.
int drawWanted(const QString& countText);

// The count line under the topics, and whether it warns (amber).
struct DrawCountLine {
    QString text;
    bool warns = false;
};
DrawCountLine drawCountLine(int matching, int wanted);

// Shuffles the matching references with `random` (from the end, each swapped
// with a uniformly chosen earlier or same place) and keeps the first
// `wanted` of them.
QList<QuestionRef> drawFrom(QList<QuestionRef> matching, int wanted, SeededRandom& random);

} // namespace qb
