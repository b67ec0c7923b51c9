#include "quillbrook/practice/engine/study_guide.h"

#include "quillbrook/practice/question_bank.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double priorityFactor(const QString& state) {
    if (state == QLatin1String("not_yet")) return 1.0;
    if (state == QLatin1String("new")) return 0.85;
    if (state == QLatin1String("started")) return 0.8;
    if (state == QLatin1String("nearly")) return 0.55;
    return 0.0;
}

GuideSubject guideSubject(QuestionBank& bank, const SubjectInfo& subject, const std::optional<QString>& classLevel,
                          const std::optional<QString>& countdownBody, const std::optional<QString>& guideExam,
                          const ProgressView& progress) {
    GuideSubject result;
    result.subject = subject;

    QList<QuestionMeta> past;
    for (const QuestionMeta& meta : bank.metas(QSet<qint64>{subject.subjectId}))
        if (meta.paperId && meta.upToClass(classLevel)) past.append(meta);
    // The exam's own papers weigh the topics when there are any.
    if (countdownBody) {
        QList<QuestionMeta> ofExam;
        for (const QuestionMeta& meta : past)
            if (meta.examBody == countdownBody) ofExam.append(meta);
        if (!ofExam.isEmpty()) {
            past = ofExam;
            result.examName = guideExam;
        }
    }

    QHash<qint64, int> counts;
    QList<qint64> order;
    for (const QuestionMeta& meta : past)
        for (const qint64 topic : meta.topicIds) {
            if (!counts.contains(topic)) order.append(topic);
            counts[topic] += 1;
        }
    QHash<qint64, QString> names;
    for (const TopicInfo& topic : bank.topics(subject.subjectId)) names.insert(topic.id, topic.name);

    QList<GuideTopic> topics;
    for (const qint64 id : order) {
        GuideTopic topic;
        topic.topicId = id;
        topic.name = names.value(id, QStringLiteral("Topic"));
        topic.weight = rounded(double(counts.value(id)) / double(past.size()), 4);
        const QString results = progress.topicResults(id);
        if (results.isEmpty()) {
            topic.state = QStringLiteral("new");
        } else {
            const auto state = progress.topicState(id);
            topic.state = state ? aceKey(*state) : QStringLiteral("started");
            topic.accuracy = rounded(double(results.count(QLatin1Char('1'))) / double(results.size()), 2);
        }
        topic.priority = rounded(topic.weight * priorityFactor(topic.state), 5);
        topics.append(topic);
    }
    result.weightedTopics = int(topics.size());

    double aced = 0, practised = 0;
    for (const GuideTopic& topic : topics) {
        if (topic.state == QLatin1String("aced")) aced += topic.weight;
        if (topic.state != QLatin1String("new")) practised += topic.weight;
    }
    result.acedShare = rounded(aced, 3);
    result.practisedShare = rounded(practised, 3);
    result.active = result.practisedShare > 0 || subject.code == QLatin1String("english")
                    || subject.code == QLatin1String("mathematics");

    QList<GuideTopic> strengths;
    for (const GuideTopic& topic : topics)
        if (topic.state == QLatin1String("aced")) strengths.append(topic);
    std::stable_sort(strengths.begin(), strengths.end(), [](const GuideTopic& a, const GuideTopic& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.name < b.name;
    });
    result.strengths = strengths.mid(0, 3);

    QList<GuideTopic> next;
    for (const GuideTopic& topic : topics)
        if (topic.priority > 0) next.append(topic);
    std::stable_sort(next.begin(), next.end(), [](const GuideTopic& a, const GuideTopic& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.weight != b.weight) return a.weight > b.weight;
        return a.name < b.name;
    });
    result.nextTopics = next.mid(0, 3);
    return result;
}

} // namespace

QString examName(const QString& examBody) {
    if (examBody == QLatin1String("WAEC")) return QStringLiteral("WASSCE");
    if (examBody == QLatin1String("NECO")) return QStringLiteral("NECO SSCE");
    if (examBody == QLatin1String("JAMB")) return QStringLiteral("UTME");
    return examBody;
}

StudyGuideView buildStudyGuide(QuestionBank& bank, const std::optional<QString>& classLevel,
                               const std::optional<Countdown>& countdown, const ProgressView& progress,
                               const QList<SubjectInfo>& subjects) {
    StudyGuideView view;
    std::optional<QString> body;
    if (countdown) {
        view.daysToExam = countdown->days;
        body = countdown->examBody;
        if (body) view.examName = examName(*body);
    }
    for (const SubjectInfo& subject : subjects)
        view.subjects.append(guideSubject(bank, subject, classLevel, body, view.examName, progress));

    std::stable_sort(view.subjects.begin(), view.subjects.end(), [](const GuideSubject& a, const GuideSubject& b) {
        if (a.active != b.active) return a.active;
        const double pa = a.nextTopics.isEmpty() ? -1 : a.nextTopics.first().priority;
        const double pb = b.nextTopics.isEmpty() ? -1 : b.nextTopics.first().priority;
        if (pa != pb) return pa > pb;
        return a.subject.name < b.subject.name;
    });

    QList<const GuideSubject*> pool;
    for (const GuideSubject& subject : view.subjects)
        if (subject.active) pool.append(&subject);
    if (pool.isEmpty())
        for (const GuideSubject& subject : view.subjects) pool.append(&subject);
    for (int round = 0; round < 3 && view.sessions.size() < 7; ++round)
        for (const GuideSubject* subject : pool) {
            if (view.sessions.size() >= 7) break;
            if (round < subject->nextTopics.size())
                view.sessions.append(GuideSession{subject->subject, subject->nextTopics[round]});
        }
    return view;
}

} // namespace qb
