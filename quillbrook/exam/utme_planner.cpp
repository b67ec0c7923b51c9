#include "quillbrook/exam/utme_planner.h"

#include "quillbrook/exam/utme_choice_exception.h"

namespace qb {

UtmePlanner::UtmePlanner(QList<SubjectInfo> subjects, QSet<qint64> hidden, UtmeRules rules, AvailableCount available)
    : subjects_(std::move(subjects)),
      hidden_(std::move(hidden)),
      rules_(std::move(rules)),
      count_(std::move(available)) {}

std::optional<SubjectInfo> UtmePlanner::english() const {
    for (const SubjectInfo& subject : subjects_)
        if (subject.code == rules_.englishCode) return subject;
    return std::nullopt;
}

int UtmePlanner::available(qint64 subjectId) {
    if (const auto found = counts_.constFind(subjectId); found != counts_.constEnd()) return *found;
    const int count = count_ ? count_(subjectId) : 0;
    counts_.insert(subjectId, count);
    return count;
}

QList<SubjectInfo> UtmePlanner::choices() {
    const std::optional<SubjectInfo> eng = english();
    QList<SubjectInfo> list;
    for (const SubjectInfo& subject : subjects_) {
        if (eng && subject.subjectId == eng->subjectId) continue;
        if (hidden_.contains(subject.subjectId)) continue;
        if (available(subject.subjectId) > 0) list.append(subject);
    }
    return list;
}

QList<UtmePlanEntry> UtmePlanner::check(const QList<qint64>& subjectIds, const QString& formatKey) {
    const std::optional<UtmeFormat> format = rules_.format(formatKey);
    if (!format) throw UtmeChoiceException(QStringLiteral("Choose a length."));

    QList<qint64> distinct;
    for (const qint64 id : subjectIds)
        if (!distinct.contains(id)) distinct.append(id);
    const std::optional<SubjectInfo> eng = english();
    // The English subject's id is known only when it is installed; the
    // rule's code names it otherwise.
    const bool choseEnglish = std::any_of(distinct.cbegin(), distinct.cend(), [&](qint64 id) {
        if (eng && id == eng->subjectId) return true;
        for (const SubjectInfo& s : subjects_)
            if (s.subjectId == id && s.code == rules_.englishCode) return true;
        return false;
    });
    if (distinct.size() != 3 || choseEnglish)
        throw UtmeChoiceException(QStringLiteral("Choose three subjects besides Use of English."));
    if (!eng)
        throw UtmeChoiceException(
            QStringLiteral("Use of English is not on this phone. Sync, then choose again."));

    QList<UtmePlanEntry> plan{{format->englishCount, *eng}};
    for (const qint64 id : distinct) {
        const auto subject = std::find_if(subjects_.cbegin(), subjects_.cend(),
                                          [&](const SubjectInfo& s) { return s.subjectId == id; });
        if (subject == subjects_.cend())
            throw UtmeChoiceException(
                QStringLiteral("One of those subjects is not on this phone. Sync, then choose again."));
        plan.append({format->perSubjectCount, *subject});
    }
    const QList<UtmeShortfall> shortOf = shortfalls(distinct, formatKey);
    if (!shortOf.isEmpty()) {
        const UtmeShortfall& first = shortOf.first();
        QString text = QStringLiteral("Only %1 %2 questions are available for you yet; this format needs %3.")
                           .arg(first.have)
                           .arg(first.subject.name)
                           .arg(first.need);
        if (format->key == QLatin1String("full")) text += QStringLiteral(" Try the short practice.");
        throw UtmeChoiceException(text);
    }
    return plan;
}

QList<UtmeShortfall> UtmePlanner::shortfalls(const QList<qint64>& subjectIds, const QString& formatKey) {
    QList<UtmeShortfall> list;
    const std::optional<UtmeFormat> format = rules_.format(formatKey);
    if (!format) return list;
    const auto add = [&](const SubjectInfo& subject, int need) {
        const int have = available(subject.subjectId);
        if (have < need) list.append({subject, have, need});
    };
    const std::optional<SubjectInfo> eng = english();
    if (eng) add(*eng, format->englishCount);
    QList<qint64> seen;
    for (const qint64 id : subjectIds) {
        if (seen.contains(id) || (eng && id == eng->subjectId)) continue;
        seen.append(id);
        for (const SubjectInfo& subject : subjects_)
            if (subject.subjectId == id) {
                add(subject, format->perSubjectCount);
                break;
            }
    }
    return list;
}

} // namespace qb
