#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace qb {

class ScoreRing;
class StudyApp;

// What the result page shows of a finished sitting, worked out afresh on
// every build from the sitting and the student's progress now.
//
// When a pack no longer holds some of the questions of a sitting handed in
// on this computer (damaged or removed since), the score is the sitting's
// own: all its questions, the answers it holds and the marks made when it
// was handed in.
struct ResultFacts {
    QList<Question> questions;          // those a pack still holds, in the sitting's order
    int right = 0;                      // chosen label is the correct one
    int answered = 0;                   // a label was chosen
    double fraction = 0;                // right / N, 0 without questions
    int count = 0;                      // N: the questions loaded, or the sitting's (above)
    std::optional<SubjectInfo> subject; // the sitting's, when still visible
    struct Topic {
        TopicInfo info;
        std::optional<AceState> state;
        std::optional<double> accuracy; // share of right in the recent results
    };
    QList<Topic> topics; // of the questions, ranked aced .. not yet, then new

    int total() const { return count; }
    // "Practise my mistakes" is offered: a known subject and not all right.
    bool offersMistakes() const { return subject.has_value() && right < total(); }

    static ResultFacts of(StudyApp& app, const Sitting& sitting);
};

// The headline over a fraction right: fixed thresholds 0.8 and 0.65.
QString resultHeadline(double fraction);

// The result of a finished practice or daily sitting: the score ring and
// headline, the way into the full review, "Practise my mistakes" and the
// topics of the sitting. Reads the StudyApp through AppScope and follows it
// as it notifies.
class ResultPage : public View {
    Q_OBJECT
public:
    explicit ResultPage(Sitting sitting, QWidget* parent = nullptr);
    ~ResultPage() override;

    const Sitting& sitting() const { return sitting_; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void practiseMistakes();
    // Puts the practice page of `next` in this page's place (defined with
    // the practice page).
    void openPracticeInstead(const Sitting& next);

    Sitting sitting_;
    QWidget* content_ = nullptr;
    QPointer<ScoreRing> ring_;
};

} // namespace qb
