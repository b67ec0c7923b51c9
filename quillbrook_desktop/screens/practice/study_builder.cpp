#include "quillbrook_desktop/screens/practice/study_builder.h"

#include <algorithm>

namespace qb {

namespace {

const QString kAll = QStringLiteral("all");
const QString kOwn = QStringLiteral("Quillbrook");

} // namespace

const QStringList& SessionBuilder::classOrder() {
    static const QStringList order = {QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3"),
                                      QStringLiteral("SS1"),  QStringLiteral("SS2"),  QStringLiteral("SS3")};
    return order;
}

SessionBuilder::SessionBuilder(BuilderState state, BuilderInputs inputs)
    : state_(std::move(state)), inputs_(std::move(inputs)) {}

QList<ExamBodyRange> SessionBuilder::bodies(const QList<QuestionMeta>& metas) {
    QList<ExamBodyRange> list;
    int own = 0;
    for (const QuestionMeta& meta : metas) {
        if (meta.examBody && !meta.examBody->isEmpty()) {
            const int year = meta.year.value_or(0);
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const ExamBodyRange& body) { return body.key == *meta.examBody; });
            if (it == list.end()) {
                list.append({*meta.examBody, 1, year, year});
            } else {
                ++it->count;
                it->from = std::min(it->from, year);
                it->to = std::max(it->to, year);
            }
        }
        if (!meta.paperId) ++own;
    }
    if (own > 0) list.append({kOwn, own, 0, 0});
    return list;
}

QList<ExamBodyRange> SessionBuilder::bodies() const {
    if (!state_.subject) return {};
    return bodies(inputs_.metas);
}

std::optional<QString> SessionBuilder::examKey() const {
    if (state_.examBody == kAll) return std::nullopt;
    return state_.examBody;
}

std::optional<QString> SessionBuilder::classChoice() const {
    if (!state_.subject || !inputs_.classLevel || !classOrder().contains(*inputs_.classLevel)) return std::nullopt;
    const std::optional<QString> key = examKey();
    for (const QuestionMeta& meta : inputs_.metas)
        if (meta.inExam(key) && !meta.upToClass(inputs_.classLevel)) return inputs_.classLevel;
    return std::nullopt;
}

std::optional<QString> SessionBuilder::upTo() const {
    if (state_.allClasses) return std::nullopt;
    return classChoice();
}

bool SessionBuilder::passes(const QuestionMeta& meta) const { return meta.inExam(examKey()) && meta.upToClass(upTo()); }

int SessionBuilder::newestYear() const {
    int newest = 0;
    for (const QuestionMeta& meta : inputs_.metas)
        if (passes(meta)) newest = std::max(newest, meta.year.value_or(0));
    return newest;
}

QList<QuestionMeta> SessionBuilder::pool() const {
    if (!state_.subject) return {};
    QList<QuestionMeta> kept;
    for (const QuestionMeta& meta : inputs_.metas)
        if (passes(meta)) kept.append(meta);

    if (state_.source == u"topics") {
        kept.removeIf([&](const QuestionMeta& meta) {
            return std::none_of(meta.topicIds.cbegin(), meta.topicIds.cend(),
                                [&](qint64 id) { return state_.topicIds.contains(id); });
        });
    } else if (state_.source == u"mix" && state_.years > 0) {
        const int newest = newestYear();
        kept.removeIf([&](const QuestionMeta& meta) { return meta.year.value_or(0) <= newest - state_.years; });
    }

    if (state_.order == u"new") {
        kept.removeIf([&](const QuestionMeta& meta) { return inputs_.progress.seenCount(meta.id) != 0; });
    } else if (state_.order == u"mistakes") {
        const auto& mistakes = inputs_.progress.mistakes();
        kept.removeIf([&](const QuestionMeta& meta) { return !mistakes.contains(meta.id); });
    }
    return kept;
}

int SessionBuilder::matching() const {
    if (state_.source == u"paper") return state_.paper ? state_.paper->questionCount : 0;
    return int(pool().size());
}

int SessionBuilder::sessionCount() const {
    const int match = matching();
    if (state_.source == u"paper") return match;
    return std::min(state_.count, match);
}

bool SessionBuilder::canStart() const {
    if (!state_.subject) return false;
    if (state_.source == u"paper" && !state_.paper) return false;
    return sessionCount() > 0;
}

QHash<qint64, int> SessionBuilder::topicCounts() const {
    QHash<qint64, int> counts;
    if (!state_.subject) return counts;
    for (const QuestionMeta& meta : inputs_.metas)
        if (passes(meta))
            for (qint64 id : meta.topicIds) ++counts[id];
    return counts;
}

QList<TopicInfo> SessionBuilder::offeredTopics() const {
    const QHash<qint64, int> counts = topicCounts();
    QList<TopicInfo> offered;
    for (const TopicInfo& topic : inputs_.topics)
        if (counts.value(topic.id) > 0) offered.append(topic);
    return offered;
}

QList<TopicInfo> SessionBuilder::shownTopics() const {
    QList<TopicInfo> offered = offeredTopics();
    if (!state_.showAllTopics && offered.size() > kTopicsShown) offered.resize(kTopicsShown);
    return offered;
}

QString SessionBuilder::topicsLine() const {
    const auto chosen = state_.topicIds.size();
    const QString n = chosen == 0 ? QStringLiteral("None") : QString::number(chosen);
    return QStringLiteral("%1 chosen · %2 topics with questions").arg(n).arg(offeredTopics().size());
}

QList<PaperInfo> SessionBuilder::offeredPapers() const {
    QList<PaperInfo> papers;
    for (const PaperInfo& paper : inputs_.papers)
        if (state_.examBody == kAll || state_.examBody == paper.examBody) papers.append(paper);
    return papers;
}

QString SessionBuilder::paperLabel(const PaperInfo& paper) const {
    QString label = paper.label();
    if (state_.examBody != kAll) {
        const QString body = state_.examBody + u' ';
        const qsizetype at = label.indexOf(body);
        if (at >= 0) label.remove(at, body.size());
    }
    return label;
}

QString SessionBuilder::classBoxText(const QString& level) {
    if (level == u"JSS1") return level;
    return QStringLiteral("Up to %1  ·  my class and below").arg(level);
}

QString SessionBuilder::caption() const {
    if (state_.source == u"paper") {
        if (!state_.paper) return QStringLiteral("choose a year");
        return QStringLiteral("questions in the %1 paper").arg(state_.paper->label());
    }
    if (state_.source == u"topics" && state_.topicIds.isEmpty()) return QStringLiteral("choose at least one topic");
    return QStringLiteral("questions · %1 match").arg(matching());
}

QStringList SessionBuilder::summaryLines() const {
    QStringList lines;
    if (!state_.subject) return lines;

    QString scope = state_.examBody == kAll   ? QStringLiteral("all exams")
                    : state_.examBody == kOwn ? QStringLiteral("Quillbrook questions")
                                              : state_.examBody;
    QString first = state_.subject->name + QStringLiteral(" · ") + scope;
    if (const auto level = upTo()) first += QStringLiteral(" · up to ") + *level;
    lines.append(first);

    const bool paper = state_.source == u"paper";
    if (paper) {
        lines.append(state_.paper ? QStringLiteral("The %1 paper, in printed order").arg(state_.paper->label())
                                  : QStringLiteral("A whole past paper"));
    } else if (state_.source == u"topics") {
        const auto n = state_.topicIds.size();
        lines.append(n == 0   ? QStringLiteral("No topic chosen yet")
                     : n == 1 ? QStringLiteral("1 topic chosen")
                              : QStringLiteral("%1 topics chosen").arg(n));
    } else {
        lines.append(state_.years > 0 ? QStringLiteral("A mix from the last %1 years").arg(state_.years)
                                      : QStringLiteral("A mix of every topic"));
    }

    if (!paper) {
        lines.append(state_.order == u"new"        ? QStringLiteral("New to me first")
                     : state_.order == u"mistakes" ? QStringLiteral("From my mistakes")
                                                   : QStringLiteral("Any questions"));
    }

    lines.append(paper || state_.feedback == u"each" ? QStringLiteral("Answer and working after each question")
                                                     : QStringLiteral("Answers and working at the end"));
    return lines;
}

std::optional<int> SessionBuilder::openLine() const {
    if (!state_.subject) return std::nullopt;
    if (state_.source == u"paper" && !state_.paper) return 1;
    if (state_.source == u"topics" && state_.topicIds.isEmpty()) return 1;
    return std::nullopt;
}

void SessionBuilder::chooseSubject(const SubjectInfo& subject, BuilderInputs inputs) {
    state_.subject = subject;
    inputs_ = std::move(inputs);
    state_.topicIds.clear();
    pickBody();
}

void SessionBuilder::pickBody() {
    const QList<ExamBodyRange> list = bodies();
    if (list.size() < 2)
        state_.examBody = list.isEmpty() ? kAll : list.first().key;
    else
        state_.examBody = kAll;
    state_.paper.reset();
}

void SessionBuilder::chooseBody(const QString& key) {
    state_.examBody = key;
    if (key == kAll) return; // "All exams" keeps the paper
    state_.paper.reset();
    if (key == kOwn) {
        state_.years = 0;
        if (state_.source == u"paper") state_.source = QStringLiteral("topics");
    }
}

bool SessionBuilder::chooseSource(const QString& source) {
    if (source == u"paper" && state_.examBody == kOwn) return false;
    state_.source = source;
    return true;
}

void SessionBuilder::toggleTopic(qint64 topicId) {
    if (!state_.topicIds.remove(topicId)) state_.topicIds.insert(topicId);
}

QSet<int> SessionBuilder::yearsKept() const {
    QSet<int> kept;
    if (state_.source != u"mix" || state_.years <= 0) return kept;
    const int newest = newestYear();
    if (newest == 0) return kept;
    for (const QuestionMeta& meta : inputs_.metas)
        if (meta.year && passes(meta) && *meta.year > newest - state_.years) kept.insert(*meta.year);
    return kept;
}

PracticeChoice SessionBuilder::practiceChoice() const {
    PracticeChoice choice;
    choice.years = yearsKept();
    if (state_.source == u"topics") choice.topicIds = state_.topicIds;
    choice.count = state_.count;
    choice.order = state_.order == u"new"        ? QStringLiteral("unseen")
                   : state_.order == u"mistakes" ? QStringLiteral("review")
                                                 : QStringLiteral("any");
    choice.examBody = examKey();
    choice.upToClass = upTo();
    if (state_.source == u"paper") choice.paper = state_.paper;
    return choice;
}

QString SessionBuilder::feedbackCriterion() const {
    return state_.source == u"paper" ? QStringLiteral("each") : state_.feedback;
}

} // namespace qb
