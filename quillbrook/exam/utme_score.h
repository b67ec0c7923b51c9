#pragma once

#include "quillbrook/exam/exam_section.h"

#include <QList>

#include <functional>

namespace qb {

// One section's mark in a UTME mock.
struct SectionScore {
    int correct = 0;
    int score = 0; // out of 100
    ExamSection section;
};

// The JAMB-style marks of a UTME mock: each section out of 100.
struct UtmeScore {
    // One record per section, in order: the ids right from `from` for
    // `count` ids (cut at the end of the list), and correct / count x 100
    // rounded (0 for an empty section).
    static QList<SectionScore> of(const QList<ExamSection>& sections, const QList<qint64>& ids,
                                  const std::function<bool(qint64)>& isRight);
    static int aggregate(const QList<SectionScore>& scores);
    // 100 per section.
    static int max(const QList<ExamSection>& sections) { return 100 * int(sections.size()); }
};

} // namespace qb
