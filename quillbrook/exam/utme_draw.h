#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_planner.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

class QuestionBank;

// One question of a subject's exam pool.
struct PoolQuestion {
    qint64 id = 0;
    std::optional<QString> examBody;
};

// A subject's exam pool: its live past-paper questions that suit the bank's
// owner, with at most `maxOptions` options, ids ascending within each pack.
QList<PoolQuestion> examPool(QuestionBank& bank, qint64 subjectId, int maxOptions);

// The question ids and sections of a UTME sitting.
struct UtmeDraw {
    QList<qint64> questionIds;
    QList<ExamSection> sections;
};

// For each section of the plan, English first: `count` ids of the subject's
// pool, those of `preferExamBody` first (shuffled), the rest after them
// (shuffled). Throws UtmeChoiceException when a pool holds fewer than the
// plan asks.
UtmeDraw drawUtme(const QList<UtmePlanEntry>& plan, const std::function<QList<PoolQuestion>(qint64)>& pool,
                  const QString& preferExamBody, SeededRandom& random);

// "QB", 8 decimal digits from SHA-256(student id + ":" + day) and "PR":
// the same all day for one student.
QString candidateNumber(const QString& studentId, const QString& day);

} // namespace qb
