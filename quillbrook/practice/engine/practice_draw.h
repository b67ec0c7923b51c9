#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qb {

class PackStore;

// What the student chose on the session builder.
struct PracticeChoice {
    int count = 10;
    std::optional<QString> examBody;         // "Quillbrook": the app's own questions
    QString order = QStringLiteral("unseen"); // "unseen", "any" or "review"
    std::optional<PaperInfo> paper;
    QSet<qint64> topicIds;
    std::optional<QString> upToClass;
    QSet<int> years;
};

// The ids of a practice without a paper, from the subject's questions:
// those that pass the filters, then ordered ("review": only the student's
// mistakes, earliest due first; "any": shuffled; "unseen": shuffled, then the
// least seen first), the first `count` of them.
QList<qint64> drawPractice(const QList<QuestionMeta>& metas, const PracticeChoice& choice,
                           const ProgressView& progress, SeededRandom& random);

// The sitting's "filters": "origin" "generated" for the app's own questions,
// else "exam_body" when one is chosen; "classes" "mine" with a class limit;
// "topics" and "years" when not empty; "order".
Json practiceFilters(const PracticeChoice& choice);

// The live questions of a past paper in printed order (question number,
// then id), from the packs the bank reads for the subject.
QList<qint64> paperQuestionIds(PackStore& packs, qint64 subjectId, qint64 paperId);

// Today's daily set: its kind ("warmup" or "daily") and its questions.
struct DailyPlan {
    QString kind = QStringLiteral("daily");
    QList<qint64> questionIds;

    bool isWarmup() const { return kind == QLatin1String("warmup"); }
    Json toJson() const;
    // None when the value is not a plan.
    static std::optional<DailyPlan> fromJson(const Json& json);
    bool operator==(const DailyPlan&) const = default;
};

// The service's daily set when it is for `today` and at least 80 % of its
// own questions are among `present`; its questions that are present, in its
// order. None otherwise.
std::optional<DailyPlan> serviceDaily(const ProgressView& progress, const QSet<qint64>& present, const QDate& today);

// A daily set (not a warm-up) led by the mistakes due at `now` that are
// among `present`, earliest due first, then its other questions in their
// order, as many as it held: a set made earlier in the day, here or by the
// service, still gives the mistakes due since then first. A warm-up is
// returned as it is.
DailyPlan dueFirst(DailyPlan plan, const ProgressView& progress, const QSet<qint64>& present, const QDateTime& now);

// Whether today's set is a warm-up: the last practice on this computer or
// the streak's last day lies "warmup_after_days" or more days before today.
bool needsWarmup(const ProgressView& progress, const QDate& today);

// A daily set composed on this computer from `metas` (the questions of the
// visible subjects). A warm-up is "warmup_size" of the least-seen questions.
// A daily set of "daily_set_size" holds first the due mistakes (due at
// `now`), earliest first, then up to "stretch_questions" questions from
// topics that are Nearly or Not yet, then the least-seen questions. Ties are
// broken by a shuffle seeded with the day and `studentKey`, so the same
// inputs give the same set.
DailyPlan composeDaily(const ProgressView& progress, const QList<QuestionMeta>& metas, const QDate& today,
                       const QDateTime& now, const QString& studentKey);

} // namespace qb
