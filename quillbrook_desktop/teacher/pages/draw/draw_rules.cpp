#include "quillbrook_desktop/teacher/pages/draw/draw_rules.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/teacher/teacher_app.h"

#include <QHash>

#include <algorithm>

namespace qb {

const QStringList& drawLevels() {
    static const QStringList levels{QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3"),
                                    QStringLiteral("SS1"),  QStringLiteral("SS2"),  QStringLiteral("SS3")};
    return levels;
}

bool pastQuestionsOnComputer(TeacherApp& app, qint64 subjectId) {
    if (QuestionBank* bank = app.bank())
        for (const SubjectInfo& subject : bank->subjects())
            if (subject.subjectId == subjectId) return true;
    return false;
}

QList<DrawCandidate> drawCandidates(TeacherApp& app, qint64 subjectId, const QSet<QuestionRef>& inAssessment,
                                    const QString& source) {
    QList<DrawCandidate> out;
    if (source != drawsource::pool) {
        for (const TQuestion& q : app.questions(subjectId)) {
            const QuestionRef ref = QuestionRef::ofUuid(q.uuid);
            if (!q.ready() || inAssessment.contains(ref)) continue;
            DrawCandidate c{q.classLevel, ref, {}};
            if (q.topic) c.topics.insert(*q.topic);
            out.append(std::move(c));
        }
    }
    if (source == drawsource::school) return out;
    QuestionBank* bank = app.bank();
    if (!bank) return out;
    QHash<qint64, QString> names;
    for (const TopicInfo& topic : bank->topics(subjectId)) names.insert(topic.id, topic.name);
    for (const QuestionMeta& meta : bank->metas(QSet<qint64>{subjectId})) {
        const QuestionRef ref = QuestionRef::ofId(meta.id);
        if (inAssessment.contains(ref)) continue;
        DrawCandidate c{meta.classLevel, ref, {}};
        for (qint64 id : meta.topicIds)
            if (names.contains(id)) c.topics.insert(names.value(id));
        out.append(std::move(c));
    }
    return out;
}

QStringList drawTopics(const QList<DrawCandidate>& candidates) {
    QSet<QString> all;
    for (const DrawCandidate& c : candidates) all.unite(c.topics);
    QStringList sorted(all.begin(), all.end());
    // QString's operator< compares UTF-16 code units: capitals before small letters.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QList<QuestionRef> drawMatching(const QList<DrawCandidate>& candidates, const std::optional<QString>& level,
                                const QSet<QString>& ticked) {
    QList<QuestionRef> out;
    for (const DrawCandidate& c : candidates) {
        if (level && c.level && *c.level != *level) continue;
        if (!ticked.isEmpty() && !c.topics.intersects(ticked)) continue;
        out.append(c.ref);
    }
    return out;
}

int drawWanted(const QString& countText) {
    bool ok = false;
    const qlonglong n = countText.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return int(std::clamp<qlonglong>(n, 0, 200));
}

DrawCountLine drawCountLine(int matching, int wanted) {
    if (matching < wanted)
        return {QStringLiteral("Only %1 questions match: all of them would be drawn.").arg(matching), true};
    return {QStringLiteral("%1 questions match.").arg(matching), false};
}

QList<QuestionRef> drawFrom(QList<QuestionRef> matching, int wanted, SeededRandom& random) {
    random.shuffle(matching);
    if (wanted < matching.size()) matching.resize(std::max(wanted, 0));
    return matching;
}

} // namespace qb
