#pragma once

#include "quillbrook/exam/exam_section.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class QRectF;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class StudyApp;
class StyledLabel;

// Paints the result dial into `box`: a faint white track and, from the top
// clockwise, an amber arc of `value` (0..1) of the circle, both 18 px wide,
// inset 10 px.
void paintResultDial(QPainter& painter, const QRectF& box, double value);

// Paints the confetti at `t` (0..1) of its fall over an area of `size`: 46
// pieces drawn from a generator seeded 7 afresh at every paint, so the same
// t always gives the same picture; nothing at 0 or 1.
void paintConfetti(QPainter& painter, const QSizeF& size, double t);

// The result of a finished exam (a past paper or a UTME mock): a hero card
// with the score dial, the headline and the way into the review; for a mock
// a card per subject; and the exam's topics by how well the student masters
// them now. Everything is worked out at each build from the StudyApp; the
// dial, the bars and the confetti keep running across rebuilds.
class ExamResultPage : public View {
    Q_OBJECT
public:
    struct SubjectScore {
        QString name;
        int score = 0;
        int right = 0;
        int count = 0;
        AceState state = AceState::notYet;
        QString code; // empty when the student no longer has the subject
    };
    struct TopicGroup {
        QString title;
        QStringList lines; // "Name 80%", best first, at most six
    };
    struct Facts {
        bool pastPaper = false;
        int total = 0;
        int right = 0;
        int answered = 0;
        QString headline;
        double fraction = 0;
        // Confetti only for a result the student's mastery rule calls aced.
        bool celebrate = false;
        QString valueText;
        QString caption;
        QString overline;  // "TITLE · MON 2 MAR"
        QString sentence;  // the time-up note and "You answered …"
        QList<SubjectScore> subjects;  // a mock only
        bool showTopics = false;
        QList<TopicGroup> groups;      // "Aced", "Nearly", "Not yet: practice queued"
    };

    explicit ExamResultPage(Sitting sitting, QWidget* parent = nullptr);

    const Sitting& sitting() const { return sitting_; }

    static Facts workOut(StudyApp& app, const Sitting& sitting);
    // The sitting's UTME aggregate, worked out again now.
    static int utmeOf(StudyApp& app, const Sitting& sitting);
    // The number of its question ids answered right, worked out again now
    // (questions no installed pack has count as not right).
    static int rightOf(StudyApp& app, const Sitting& sitting);
    // Whether the criteria's "kind" is "paper"; else a UTME mock.
    static bool isPastPaper(const Sitting& sitting);
    // The headline for a difference from the previous comparable mock.
    static QString change(int difference);

    // The dial and the confetti as shown now.
    QWidget* dial() const { return dial_; }
    QWidget* confetti() const { return confetti_; }

protected:
    void rebuild() override;

private:
    void build();

    Sitting sitting_;
    QVBoxLayout* content_ = nullptr;
    QWidget* dial_ = nullptr;
    QWidget* confetti_ = nullptr;
    StyledLabel* overline_ = nullptr;
    StyledLabel* headline_ = nullptr;
    StyledLabel* sentence_ = nullptr;
    QWidget* subjectRow_ = nullptr;
    QList<QWidget*> subjectCards_;
    QWidget* topicRow_ = nullptr;
};

// The dial on the result's hero card: the fraction grows from 0 over
// 1200 ms (ease-out cubic) when it first shows, whatever the motion setting.
class ResultDial : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 190;
    static constexpr int kDurationMs = 1200;

    ResultDial(double fraction, QString value, QString caption, QWidget* parent = nullptr);

    void set(double fraction, const QString& value, const QString& caption);
    double fraction() const { return fraction_; }
    double painted() const { return painted_; }
    bool animating() const;
    const QString& valueText() const { return value_; }
    const QString& caption() const { return caption_; }
    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    QString value_;
    QString caption_;
    double painted_ = 0;
    bool started_ = false;
    QVariantAnimation* animation_ = nullptr;
};

// The confetti over the hero card, behind its content: falls once, over
// 3200 ms, when motion is allowed; never a second time.
class ResultConfetti : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 3200;

    explicit ResultConfetti(QWidget* parent = nullptr);
    // Starts the fall when motion is allowed and it has not fallen yet.
    void maybeStart(bool motion);
    double value() const { return value_; }
    bool running() const;
    int starts() const { return starts_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
    int starts_ = 0;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace qb
