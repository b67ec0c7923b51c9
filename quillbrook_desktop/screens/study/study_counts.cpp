#include "quillbrook_desktop/screens/study/study_counts.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace qb {

bool TopicGrid::hasRow(qint64 topicId) const {
    return std::any_of(rows.cbegin(), rows.cend(), [&](const TopicInfo& t) { return t.id == topicId; });
}

TopicGrid topicGrid(const QList<QuestionMeta>& metas, const QList<TopicInfo>& topics, const QString& examBody) {
    TopicGrid grid;
    const bool all = examBody == QLatin1String("all");
    QSet<QString> bodies;
    QSet<int> years;
    QSet<qint64> counted;
    for (const QuestionMeta& meta : metas) {
        if (meta.examBody && !meta.examBody->isEmpty()) bodies.insert(*meta.examBody);
        if (!all && meta.examBody != examBody) continue;
        if (!meta.year) continue;
        const int year = *meta.year;
        years.insert(year);
        for (const qint64 topic : meta.topicIds) {
            ++grid.counts[{topic, year}];
            counted.insert(topic);
        }
    }
    grid.examBodies = QStringList(bodies.cbegin(), bodies.cend());
    std::sort(grid.examBodies.begin(), grid.examBodies.end());
    grid.years = QList<int>(years.cbegin(), years.cend());
    std::sort(grid.years.begin(), grid.years.end(), std::greater<int>());
    for (const TopicInfo& topic : topics)
        if (counted.contains(topic.id)) grid.rows.append(topic);
    return grid;
}

QString yearLabel(int year) { return QLatin1Char('\'') + QString::number(year).mid(2); }

MistakeCounts mistakeCounts(const QList<SubjectInfo>& subjects, const QList<QuestionMeta>& metas,
                            const ProgressView& progress, const QDateTime& now) {
    MistakeCounts result;
    const QList<qint64> dueList = progress.dueMistakes(now);
    result.dueTotal = int(dueList.size());
    const QSet<qint64> due(dueList.cbegin(), dueList.cend());
    const QMap<qint64, MistakeEntry>& entries = progress.mistakes();
    QHash<qint64, std::pair<int, int>> bySubject;
    for (const QuestionMeta& meta : metas) {
        if (!entries.contains(meta.id)) continue;
        auto& [waiting, dueNow] = bySubject[meta.subjectId];
        ++waiting;
        if (due.contains(meta.id)) ++dueNow;
    }
    for (const SubjectInfo& subject : subjects)
        if (const auto it = bySubject.constFind(subject.subjectId); it != bySubject.constEnd())
            result.subjects.append({subject, it->first, it->second});
    return result;
}

} // namespace qb
