#pragma once

#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/question.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

namespace qb {

// One section of a UTME plan: how many questions of which subject.
struct UtmePlanEntry {
    int count = 0;
    SubjectInfo subject;
};

// A section of a format with fewer questions available than it needs.
struct UtmeShortfall {
    SubjectInfo subject;
    int have = 0;
    int need = 0;
};

// Turns a choice of subjects and a length into a UTME plan, or refuses it
// with the sentence the set-up page shows.
class UtmePlanner {
public:
    // The number of a subject's exam-pool questions the rules allow.
    using AvailableCount = std::function<int(qint64 subjectId)>;

    UtmePlanner(QList<SubjectInfo> subjects, QSet<qint64> hidden, UtmeRules rules, AvailableCount available);

    const QList<SubjectInfo>& subjects() const { return subjects_; }
    const UtmeRules& rules() const { return rules_; }

    // The first subject whose code is the rules' English code, or none.
    std::optional<SubjectInfo> english() const;
    // The subjects other than English, not hidden, with questions available.
    QList<SubjectInfo> choices();
    // Counted once per subject.
    int available(qint64 subjectId);

    // English with the format's English count, then each distinct chosen
    // subject in the order given with the per-subject count. Throws
    // UtmeChoiceException: no such format; not three distinct subjects
    // besides English; no English subject; a subject not installed; too few
    // questions for the first section that lacks them.
    QList<UtmePlanEntry> check(const QList<qint64>& subjectIds, const QString& formatKey);
    // Every section of the format short of its count, in plan order: English
    // (when installed), then each distinct chosen subject that is installed.
    // The choice need not be complete, so the set-up page can say it before
    // Continue; none for an unknown format.
    QList<UtmeShortfall> shortfalls(const QList<qint64>& subjectIds, const QString& formatKey);

private:
    QList<SubjectInfo> subjects_;
    QSet<qint64> hidden_;
    UtmeRules rules_;
    AvailableCount count_;
    QHash<qint64, int> counts_;
};

} // namespace qb
