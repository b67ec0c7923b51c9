#pragma once

#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// What the student has chosen on the session builder so far.
struct BuilderState {
    std::optional<SubjectInfo> subject;
    QString examBody = QStringLiteral("all"); // "all", an exam body, or "Quillbrook"
    bool allClasses = false;
    QString source = QStringLiteral("topics"); // "paper", "topics" or "mix"
    std::optional<PaperInfo> paper;
    QSet<qint64> topicIds;
    int years = 0; // 0: all years; 5 or 10: the last 5 or 10 (source "mix")
    int count = 20;
    QString order = QStringLiteral("any");     // "any", "new" or "mistakes"
    QString feedback = QStringLiteral("each"); // "each" or "end"
    bool showAllTopics = false;
};

// One exam body of a subject's questions: how many questions it has and the
// years they span (0 for an undated question; both 0 for "Quillbrook").
struct ExamBodyRange {
    QString key;
    int count = 0;
    int from = 0;
    int to = 0;

    friend bool operator==(const ExamBodyRange&, const ExamBodyRange&) = default;
};

// What the builder reads besides its own choices, refreshed on every build.
struct BuilderInputs {
    QList<QuestionMeta> metas;         // the chosen subject's questions
    std::optional<QString> classLevel; // the student's
    ProgressView progress{nullptr, {}};
    QList<TopicInfo> topics; // the subject's topics with questions, by name
    QList<PaperInfo> papers; // the subject's past papers, newest first
};

// The session builder without its views: the counts, captions and summary
// that follow each choice, the choices themselves, and what a start asks
// the practice engine for. Nothing here is cached: every call recomputes
// from the inputs.
class SessionBuilder {
public:
    static constexpr int kTopicsShown = 12;
    static const QStringList& classOrder(); // JSS1 .. SS3

    SessionBuilder() = default;
    SessionBuilder(BuilderState state, BuilderInputs inputs);

    const BuilderState& state() const { return state_; }
    BuilderState& state() { return state_; }
    const BuilderInputs& inputs() const { return inputs_; }
    void setInputs(BuilderInputs inputs) { inputs_ = std::move(inputs); }

    // The exam bodies of the subject's questions in the order each first
    // occurs, "Quillbrook" (questions without a paper) last.
    static QList<ExamBodyRange> bodies(const QList<QuestionMeta>& metas);
    QList<ExamBodyRange> bodies() const;

    // The student's class when it actually removes some of the questions
    // that pass the exam filter; none otherwise.
    std::optional<QString> classChoice() const;
    // The class limit in force: none with "all classes".
    std::optional<QString> upTo() const;

    // The questions that match the choices (without the paper's).
    QList<QuestionMeta> pool() const;
    // The chosen paper's count for a paper, else the pool's size.
    int matching() const;
    // How many questions the session will have.
    int sessionCount() const;
    bool canStart() const;

    // Topic id -> the questions of it that pass the exam and class filters.
    QHash<qint64, int> topicCounts() const;
    // The catalogue's topics that have such questions, in its order.
    QList<TopicInfo> offeredTopics() const;
    // The offered topics the grid shows: all, or the first 12.
    QList<TopicInfo> shownTopics() const;
    bool hasMoreTopics() const { return offeredTopics().size() > kTopicsShown; }
    // "<n> chosen · <m> topics with questions".
    QString topicsLine() const;

    // The papers offered for the chosen exam body, and how each is labelled
    // there (the body left out of the label when only one body is chosen).
    QList<PaperInfo> offeredPapers() const;
    QString paperLabel(const PaperInfo& paper) const;

    // The text of the "Classes" box of the student's class limit.
    static QString classBoxText(const QString& level);

    // The session summary: the caption under the count and the lines.
    QString caption() const;
    QStringList summaryLines() const;
    // The summary line that still waits for a choice (no topic chosen, no
    // paper chosen): it shows no tick.
    std::optional<int> openLine() const;

    // ---- Choices (the builder's taps) ----
    // A new subject: its inputs, and every choice but the topics, the paper
    // and the exam body stays.
    void chooseSubject(const SubjectInfo& subject, BuilderInputs inputs);
    // With fewer than two bodies the only one (or "all"), else "all"; the
    // paper is cleared.
    void pickBody();
    void chooseBody(const QString& key);
    // False when the source cannot be chosen now (a paper of our own
    // questions).
    bool chooseSource(const QString& source);
    void choosePaper(const PaperInfo& paper) { state_.paper = paper; }
    void toggleTopic(qint64 topicId);

    // ---- Starting ----
    // The years a "last N years" mix keeps: those above the newest year of
    // the questions that pass the exam and class filters, minus N. Empty
    // (no limit) for any other choice, and when no question is dated. The
    // pool counts with the same rule, so the count shown is the count got.
    QSet<int> yearsKept() const;
    // What the engine is asked for.
    PracticeChoice practiceChoice() const;
    // The "feedback" criterion the sitting is given.
    QString feedbackCriterion() const;

private:
    std::optional<QString> examKey() const;
    // Passes the exam filter and the class limit.
    bool passes(const QuestionMeta& meta) const;
    // The newest year among the questions that pass (0 when none is dated).
    int newestYear() const;

    BuilderState state_;
    BuilderInputs inputs_;
};

} // namespace qb
