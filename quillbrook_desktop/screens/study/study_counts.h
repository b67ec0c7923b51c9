#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qb {

// The year × topic grid of one subject's past questions: how many questions
// of each exam year are on each topic. Plain data, computed afresh on every
// build of the map.
struct TopicGrid {
    // Every exam body among the subject's questions, whatever the filter,
    // in ascending order.
    QStringList examBodies;
    // The exam years met in the grid, newest first.
    QList<int> years;
    // The subject's topics (in the catalogue's order) with at least one
    // question in the grid.
    QList<TopicInfo> rows;
    // (topic id, year) -> questions; a question counts once in each of its
    // topics.
    QHash<std::pair<qint64, int>, int> counts;

    int count(qint64 topicId, int year) const { return counts.value({topicId, year}, 0); }
    bool hasRow(qint64 topicId) const;
};

// `examBody` "all" keeps every question; any other value only those whose
// paper is of that exam body (so the app's own questions, which have no
// paper, drop out). Questions without a year never reach the grid.
TopicGrid topicGrid(const QList<QuestionMeta>& metas, const QList<TopicInfo>& topics, const QString& examBody);

// The apostrophe and the year's digits from the third on: 2019 -> "'19".
QString yearLabel(int year);

// One subject's mistakes on this computer.
struct SubjectMistakes {
    SubjectInfo subject;
    int waiting = 0; // questions with a mistake entry
    int due = 0;     // of those, due now
};

struct MistakeCounts {
    // Every due mistake, whatever its subject and whether its question is
    // installed.
    int dueTotal = 0;
    // The subjects, in their given order, with at least one mistake among
    // their installed questions.
    QList<SubjectMistakes> subjects;
};

// Counts over the questions of `metas` (the visible subjects' questions) that
// have a mistake entry; an entry is due when its due time is not after `now`
// (UTC), which is not the study day.
MistakeCounts mistakeCounts(const QList<SubjectInfo>& subjects, const QList<QuestionMeta>& metas,
                            const ProgressView& progress, const QDateTime& now);

} // namespace qb
