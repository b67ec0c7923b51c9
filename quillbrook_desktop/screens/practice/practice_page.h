#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"
#include "quillbrook_desktop/screens/practice/runner_page.h"

#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qb {

class Clock;
class QuestionCard;
class StudyApp;
class WorkingPanel;

// The top bar of the question player: back, the subject's badge, the
// title, one dot per question, the position (with the paper part), the
// clock of a timed sitting, the "Protected" chip and "End session".
class RunnerBar : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        QString title;
        QString subjectKey;
        Sitting sitting;
        QList<Question> questions;
        int index = 0;
        std::function<void()> onLeave;
        std::function<void()> onEnd;
        std::optional<std::chrono::milliseconds> timeLeft;
        bool isProtected = false; // the window is kept out of screen captures
    };

    explicit RunnerBar(Fields fields, QWidget* parent = nullptr);

    // The dot colours, one per loaded question; reads the drafts without
    // creating any.
    static QList<QRgb> dotColors(const Sitting& sitting, const QList<Question>& questions, int index,
                                 bool feedbackEach);
    // "Theory 41–45 · Question 43 of 45" (the span only when the questions
    // are of both kinds).
    static QString positionText(const QList<Question>& questions, int index);
    // Whole minutes (at least two digits), ":", seconds of the minute.
    static QString clockText(std::chrono::milliseconds left);
    // Red under 5 minutes, else blue: (fill, ink).
    static std::pair<QRgb, QRgb> clockColors(std::chrono::milliseconds left);

    void setTimeLeft(std::chrono::milliseconds left);

    QWidget* clockChip() const { return clock_; }
    QWidget* protectedChip() const { return protected_; }
    QLabel* positionLabel() const { return position_; }
    QWidget* dots() const { return dots_; }
    QPushButton* endButton() const { return end_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fields fields_;
    QHBoxLayout* row_ = nullptr;
    QWidget* clock_ = nullptr;
    QWidget* protected_ = nullptr;
    QLabel* position_ = nullptr;
    QWidget* dots_ = nullptr;
    QPushButton* end_ = nullptr;
};

// What the practice page takes from its surroundings besides the StudyApp:
// the program uses the defaults, tests their own clock and ticker.
struct PracticePageOptions {
    const Clock* clock = nullptr; // the system clock when null
    TickerFactory ticker;         // a QTimer when empty
};

// The question player for every sitting that is neither a daily set nor an
// exam: practice sessions and school practice tests. Plays the sitting with
// a QuestionRunner, keeps the window out of screen captures while it lives,
// runs a 1-second clock for a timed sitting and finishes the sitting once,
// whether the last question, "End session" or the clock gets there first;
// then the result page (or, for a school sitting, the handed-in page)
// replaces it. Reads the StudyApp through AppScope.
class PracticePage : public RunnerPage {
    Q_OBJECT
public:
    explicit PracticePage(Sitting sitting, QWidget* parent = nullptr);
    PracticePage(Sitting sitting, PracticePageOptions options, QWidget* parent = nullptr);
    ~PracticePage() override;

    // The sitting as played so far.
    const Sitting& sitting() const;

    RunnerBar* bar() const { return bar_; }
    QuestionCard* card() const { return card_; }
    WorkingPanel* working() const { return working_; }

    // "End session": asks, then finishes.
    QCoro::Task<void> endSession();
    // Ends the sitting (once) and puts the result in the page's place.
    void finish();

    void finishSitting() override { finish(); }

    // Title and badge key from the sitting and the installed subjects.
    static QString titleFor(const Sitting& sitting, const std::optional<SubjectInfo>& subject);

    // The daily page, which builds on this player, for a daily set left
    // half-way that the student carries on with from a new practice set.
    // The application fills it; while it is empty this page plays the set.
    using DailyPlayer = std::function<QWidget*(const Sitting&)>;
    static DailyPlayer& dailyPlayer();

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    QWidget* playerFor(const Sitting& resumed) override;

private:
    void start();
    void startClock();
    void tick();
    void buildEmpty();
    void closeDialogs();
    QWidget* finishedPage(const Sitting& sitting);
    // The subject code of the school test this sitting is of, or empty.
    QString schoolSubjectCode();
    std::optional<SubjectInfo> subject();

    Sitting initial_;
    const Clock& clock_;
    TickerFactory tickerFactory_;
    QPointer<StudyApp> app_;
    std::unique_ptr<Ticker> ticker_;
    bool timed_ = false;

    QVBoxLayout* column_ = nullptr;
    RunnerBar* bar_ = nullptr;
    QWidget* body_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QuestionCard* card_ = nullptr;
    WorkingPanel* working_ = nullptr;
    std::optional<std::pair<qint64, bool>> workingFor_; // (question id, checked) shown
    int workingIndex_ = -1;
    bool empty_ = false;
};

} // namespace qb
