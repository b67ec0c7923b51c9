#include "quillbrook_desktop/teacher/pages/bank/bank_rules.h"

#include <algorithm>

namespace qb {

QList<qint64> bankSubjects(const QList<TQuestion>& loaded, const std::function<QString(qint64)>& nameOf) {
    QList<qint64> ids;
    for (const TQuestion& q : loaded)
        if (!ids.contains(q.subjectId)) ids.append(q.subjectId);
    QList<std::pair<QString, qint64>> named;
    for (qint64 id : ids) named.append({nameOf(id), id});
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<qint64> out;
    for (const auto& entry : named) out.append(entry.second);
    return out;
}

QList<TQuestion> shownBankQuestions(const QList<TQuestion>& loaded, const BankFilters& filters,
                                    std::optional<qint64> staffId) {
    const QString needle = filters.search.trimmed().toLower();
    QList<TQuestion> out;
    for (const TQuestion& q : loaded) {
        if (filters.subject && q.subjectId != *filters.subject) continue;
        if (filters.mineOnly && (!staffId || q.authorId != staffId)) continue;
        const QString& status = filters.status;
        if (status == QLatin1String("ready") && !q.ready()) continue;
        if (status == QLatin1String("draft") && (q.retired() || q.ready())) continue;
        if (status == QLatin1String("retired") && !q.retired()) continue;
        if (!needle.isEmpty() && !q.stem.toLower().contains(needle) && !q.topic.value_or(QString()).toLower().contains(needle))
            continue;
        out.append(q);
    }
    return out;
}

qint64 newBankQuestionSubject(const BankFilters& filters, const QList<qint64>& bankSubjects,
                              const QList<SchoolSubject>& school) {
    if (filters.subject) return *filters.subject;
    if (!bankSubjects.isEmpty()) return bankSubjects.first();
    if (!school.isEmpty()) return school.first().id;
    return 0;
}

int bankColumns(int width) { return width > 1000 ? 2 : 1; }

} // namespace qb
