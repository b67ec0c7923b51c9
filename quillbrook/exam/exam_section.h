#pragma once

#include "quillbrook/core/json.h"

#include <QList>
#include <QString>

namespace qb {

// One section of an exam sitting: a subject's run of the sitting's question
// ids, from the index `from` for `count` ids. Stored in the criteria's
// "sections" as {"subject_id", "name", "from", "count"}.
struct ExamSection {
    qint64 subjectId = 0;
    QString name;
    int from = 0;
    int count = 0;

    Json toJson() const;
    // The sections of a "sections" value in order; anything that is not a
    // list gives none, and entries that are not objects are skipped.
    static QList<ExamSection> listFrom(const Json& value);
    static Json listToJson(const QList<ExamSection>& sections);

    bool operator==(const ExamSection&) const = default;
};

} // namespace qb
