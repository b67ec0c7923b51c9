#pragma once

#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_score.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class StudyApp;

// One topic of a UTME result: its questions answered and right among the
// loaded ones, and its mastery state by the rules' thresholds.
struct UtmeTopicLine {
    qint64 topicId = 0;
    QString name;
    int answered = 0;
    int correct = 0;
    double accuracy = 0;
    AceState state = AceState::notYet;
};

// What the UTME result screen shows, worked out from a handed-in sitting,
// its loaded questions and the session.
struct UtmeResultFacts {
    QList<SectionScore> scores;
    int aggregate = 0;
    int max = 0;
    double fraction = 0;                 // aggregate / max, 0 without sections
    std::optional<QString> formatLabel;  // when the sitting's format is known
    int minutesAllowed = 0;
    int minutesUsed = 0;
    QList<UtmeTopicLine> topics;

    static UtmeResultFacts of(StudyApp& app, const Sitting& sitting, const QList<Question>& questions);
};

// Whether the sitting's answer to the question is its right option.
bool answeredRight(const Sitting& sitting, const Question& question);
// The label of the loaded question at `index`: "Physics · Question 3" (the
// number within its section), else "Question " and index + 1.
QString reviewLabel(const Sitting& sitting, const QList<Question>& questions, int index);
// The footer under the result: whether the history row is synced.
QString savedText(StudyApp& app, const QString& sittingId);

// The result's ring: the aggregate over "/ " and the maximum, the cyan arc
// growing to the fraction over 900 ms.
class UtmeRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 132;
    static constexpr int kDurationMs = 900;
    // `grow`: the arc grows when first shown (with motion); else it is
    // drawn whole at once, as after a rebuild of its screen.
    UtmeRing(double fraction, int aggregate, int max, bool grow = true, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    double painted() const { return painted_; }

    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    double painted_ = 0;
    bool grow_;
    bool shown_ = false;
    QVariantAnimation* animation_ = nullptr;
};

// The result of a handed-in UTME practice: each subject out of 100, the
// time used, the topics by mastery and where the work is saved. The
// questions are loaded once, when it is first built; after its first frame
// the session's unseen mark of this sitting is cleared. Everything else is
// worked out again at each rebuild, so the footer follows the sync.
class ExamResultScreen : public View {
    Q_OBJECT
public:
    explicit ExamResultScreen(Sitting sitting, QWidget* parent = nullptr);

    const Sitting& sitting() const { return sitting_; }
    const QList<Question>& questions() const { return questions_; }

    // The screen's operations, as its buttons use them.
    void review();
    // A fresh Exam Mode in this screen's place (defined with Exam Mode).
    void anotherPractice();
    void home();

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header(const UtmeResultFacts& facts);
    QWidget* subjectsCard(const UtmeResultFacts& facts);
    QWidget* topicsCard(const UtmeResultFacts& facts);

    Sitting sitting_;
    QList<Question> questions_;
    bool loaded_ = false;
    bool painted_ = false;
    bool ringGrown_ = false; // the first build's ring grows, later ones do not
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

// The answers of a UTME practice, one card per loaded question: its label,
// right or not, the stem, the right option and the chosen one with their
// notes, "Skipped" when nothing was chosen, and the summary explanation.
// The whole page is inside Protected.
class ReviewScreen : public QWidget {
    Q_OBJECT
public:
    using LabelOf = std::function<QString(int)>;
    ReviewScreen(const Sitting& sitting, const QList<Question>& questions, LabelOf label, QWidget* parent = nullptr);
};

} // namespace qb
