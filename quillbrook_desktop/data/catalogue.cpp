#include "quillbrook_desktop/data/catalogue.h"

#include "quillbrook_desktop/data/summary.h"

#include "quillbrook/practice/question_bank.h"

#include <QSet>

namespace qb {

Catalogue& Catalogue::shared() {
    static Catalogue catalogue;
    return catalogue;
}

QString Catalogue::key(const SubjectInfo& subject) {
    return QStringLiteral("%1:%2:%3").arg(subject.subjectId).arg(subject.version).arg(subject.kind);
}

QString Catalogue::papersKey(const SubjectInfo& subject, const std::optional<QString>& stage) {
    return key(subject) + QLatin1Char(':') + stage.value_or(QStringLiteral("null"));
}

QList<TopicInfo> Catalogue::topics(CatalogueSource& source, const SubjectInfo& subject) {
    const QString k = key(subject);
    if (const auto it = topics_.constFind(k); it != topics_.constEnd()) return *it;
    QList<TopicInfo> list = source.bank().topics(subject.subjectId);
    if (!list.isEmpty()) topics_.insert(k, list);
    return list;
}

QList<PaperInfo> Catalogue::papers(CatalogueSource& source, const SubjectInfo& subject) {
    const QString k = papersKey(subject, examStage(source.classLevel()));
    if (const auto it = papers_.constFind(k); it != papers_.constEnd()) return *it;
    QList<PaperInfo> list = source.bank().papers(subject.subjectId);
    if (!list.isEmpty()) papers_.insert(k, list);
    return list;
}

QStringList Catalogue::examBodies(CatalogueSource& source, const SubjectInfo& subject) {
    const QString k = papersKey(subject, examStage(source.classLevel()));
    if (const auto it = examBodies_.constFind(k); it != examBodies_.constEnd()) return *it;
    QSet<QString> found;
    for (const QuestionMeta& meta : source.bank().metas(QSet<qint64>{subject.subjectId}))
        if (meta.examBody && !meta.examBody->isEmpty()) found.insert(*meta.examBody);
    QStringList list(found.begin(), found.end());
    list.sort();
    if (!list.isEmpty()) examBodies_.insert(k, list);
    return list;
}

Standing Catalogue::standing(CatalogueSource& source, const SubjectInfo& subject) {
    return standing(source, subject, source.progress());
}

Standing Catalogue::standing(CatalogueSource& source, const SubjectInfo& subject, const ProgressView& progress) {
    const QList<TopicInfo> list = topics(source, subject);
    Standing s;
    s.topicsTotal = int(list.size());
    qint64 answers = 0;
    qint64 right = 0;
    for (const TopicInfo& topic : list) {
        // Already cut to the rules' window of newest results.
        const QString results = progress.topicResults(topic.id);
        if (results.isEmpty()) continue;
        ++s.topicsStarted;
        answers += results.size();
        right += results.count(QLatin1Char('1'));
    }
    if (answers > 0) s.accuracy = double(right) / double(answers);
    if (s.accuracy && answers >= progress.rules().aceMinAnswers) s.state = progress.stateFor(*s.accuracy);
    s.coverage = s.topicsTotal > 0 ? double(s.topicsStarted) / s.topicsTotal : 0;
    if (!progress.snapshotCurrent()) return s;
    const std::optional<Summary> summary = Summary::of(progress.snapshot());
    if (!summary) return s;
    const std::map<qint64, SummarySubject> service = summary->subjects();
    const auto found = service.find(subject.subjectId);
    if (found == service.end()) return s;
    const SummarySubject& figures = found->second;
    if (figures.accuracy) s.accuracy = figures.accuracy;
    if (figures.state) s.state = figures.state;
    s.coverage = figures.coverage;
    s.readiness = figures.readiness;
    return s;
}

} // namespace qb
