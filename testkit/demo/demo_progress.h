#pragma once

#include "quillbrook/core/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace qb::test {

// What the demo knows of one of its questions to mark an answer.
struct DemoAnswerKey {
    QString answer;          // "A".."D"
    QList<qint64> topicIds;
    qint64 subjectId = 0;
};

// The student's progress as the demo service works it out from the sittings
// it received: the practice engine's own rules (mistake intervals and
// clearing, seen counts, topic results, the daily streak) applied to the
// marked answers, laid over the demo's starting snapshot.
class DemoProgress {
public:
    explicit DemoProgress(QHash<qint64, DemoAnswerKey> keys) : keys_(std::move(keys)) {}

    // Takes a finished sitting as "/sync" carries it; a sitting already
    // taken (same id) is ignored.
    void receive(const qb::Json& sitting);

    // `baseline` (a progress snapshot) with its "mistakes", "seen",
    // "topics" and "streak" moved on by the received answers, its
    // summary's "calendar" and "week" ({"days", "questions"} since the
    // Monday of `now`'s study day) by the days and questions answered, and
    // a "history" row for each received sitting, newest first, above the
    // baseline's rows. The summary's subjects move with the answers (their
    // accuracy as the baseline's over a notional forty answers joined with
    // the received ones, their coverage by the questions now seen), and so
    // does this week's row of "weeks". Until a Daily Tessel is finished
    // today, "daily" holds today's set: the mistakes now due first.
    qb::Json progress(const qb::Json& baseline, const QDateTime& now) const;

    int answerCount() const { return int(answers_.size()); }

private:
    struct Answer {
        qint64 questionId = 0;
        QList<qint64> topicIds;
        bool correct = false;
        bool tipUsed = false;
        QDateTime at;
    };

    // One received sitting as the history lists it.
    struct Attempt {
        QString id;
        QString mode;
        QString title;
        int questions = 0;
        int correct = 0;
        QDateTime at;
    };

    QHash<qint64, DemoAnswerKey> keys_;
    QStringList sittingIds_;
    QList<Attempt> attempts_;
    QList<Answer> answers_;
    QList<QDateTime> dailyFinishedAt_;
};

} // namespace qb::test
