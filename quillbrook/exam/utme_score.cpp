#include "quillbrook/exam/utme_score.h"

#include <cmath>

namespace qb {

QList<SectionScore> UtmeScore::of(const QList<ExamSection>& sections, const QList<qint64>& ids,
                                  const std::function<bool(qint64)>& isRight) {
    QList<SectionScore> scores;
    for (const ExamSection& section : sections) {
        SectionScore s;
        s.section = section;
        const qsizetype end = std::min<qsizetype>(ids.size(), qsizetype(section.from) + section.count);
        for (qsizetype i = section.from; i < end; ++i)
            if (isRight(ids[i])) ++s.correct;
        s.score = section.count > 0 ? int(std::lround(double(s.correct) * 100.0 / double(section.count))) : 0;
        scores.append(s);
    }
    return scores;
}

int UtmeScore::aggregate(const QList<SectionScore>& scores) {
    int sum = 0;
    for (const SectionScore& s : scores) sum += s.score;
    return sum;
}

} // namespace qb
