#pragma once

#include "quillbrook/exam/calculator.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook/ui/view.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace qb {

class CalculatorPanel;
class Clock;
class JbButton;
class JbHeader;
class StudyApp;
class TimerBox;

// What the exam room takes from its surroundings besides the StudyApp: the
// program uses the defaults, tests their own clock, ticker and lifecycle.
struct ExamRoomOptions {
    const Clock* clock = nullptr;           // the system clock when null
    TickerFactory ticker;                   // a QTimer when empty
    LifecycleSource* lifecycle = nullptr;   // the application's when null
};

// The submit dialog: one row per section with its answered count, the
// unanswered sentence and "No, go back" / "Yes, submit". The confirm key
// answers yes; the cancel key and Escape answer no.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QList<ExamSection>& sections, const std::function<int(const ExamSection&)>& answeredIn,
                  ExamKeys keys, QWidget* parent = nullptr);

    // "N unanswered. You cannot change…" (the count only when above 0).
    static QString sentence(int unanswered);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExamKeys keys_;
};

// The exam room: a UTME mock or a JAMB past paper, sat full screen in the
// style of the national computer-based test. The sitting belongs to the
// StudyApp; the room asks it for the time left at every 500 ms tick, saves
// the sitting on every choice and move, every 30th tick and when the
// application is hidden, and hands it in once (the student's confirmed
// submit or the clock), after which the page of resultScreen() takes its
// place. While open it sets StudyApp::examOnScreen, holds the window's exam
// mode and one capture-protection hold. Reads the StudyApp through AppScope.
class JambExamScreen : public View {
    Q_OBJECT
public:
    // The page that shows a handed-in sitting's result; read at hand-in.
    using ResultScreen = std::function<QWidget*(const Sitting&)>;
    static ResultScreen& resultScreen();

    static constexpr int kTickMs = 500;
    static constexpr int kSaveEveryTicks = 30;
    static constexpr int kWideFrom = 860;
    static constexpr int kSideWidth = 300;

    explicit JambExamScreen(Sitting sitting, QWidget* parent = nullptr);
    JambExamScreen(Sitting sitting, ExamRoomOptions options, QWidget* parent = nullptr);
    ~JambExamScreen() override;

    const Sitting& sitting() const { return s_; }
    int index() const { return index_; }
    bool handedIn() const { return handedIn_; }
    bool dialogOpen() const { return dialogOpen_; }
    bool calculatorOpen() const { return calculatorOpen_; }
    const Calculator& calculator() const { return calculator_; }
    const QList<ExamSection>& sections() const { return sections_; }
    TimerBox* timerBox() const;
    QWidget* body() const { return body_; }
    CalculatorPanel* calculatorPanel() const { return calculatorPanel_; }
    // Whether the side panel stands in its own column beside the question.
    bool wide() const { return wide_; }

    // The room's operations, as its controls and keys use them.
    void show(int index);
    void choose(const QString& label);
    void askSubmit();
    void leave();
    void submit(bool timeUp = false);
    int sectionOf(int index) const;
    int answeredIn(const ExamSection& section) const;

protected:
    void rebuild() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void tick();
    void save();
    void recordTime();
    const std::optional<Question>& q(int index);
    AnswerDraft& answer(int index);
    bool onKey(const QKeyEvent& event);
    void onLifecycle(Lifecycle state);
    QCoro::Task<void> confirmSubmit();
    QCoro::Task<void> confirmLeave();
    void closeDialog();
    void layoutBody();
    void centreTab(int section);
    ExamKeys keys() const;
    int n() const { return int(s_.questionIds.size()); }

    QWidget* buildTabs(int current);
    QWidget* buildQuestion(int section);
    QWidget* buildSide(int section);
    QWidget* buildOption(const Question& question, const QuestionOption& option, bool chosen);
    void buildNavBar();

    Sitting s_;
    const Clock& clock_;
    TickerFactory tickerFactory_;
    QPointer<LifecycleSource> lifecycle_;
    std::unique_ptr<LifecycleSource> ownLifecycle_;
    QPointer<StudyApp> app_;
    bool opened_ = false;

    QList<ExamSection> sections_;
    int index_ = 0;
    QHash<qint64, std::optional<Question>> loaded_;
    QHash<int, int> lastShown_; // section -> question index, in memory only
    qint64 clockStart_ = 0; // steady clock: the question on screen is timed from here
    std::unique_ptr<Ticker> ticker_;
    std::chrono::milliseconds shown_{0};
    int ticks_ = 0;
    bool handedIn_ = false;
    bool dialogOpen_ = false;
    QPointer<QDialog> dialog_;
    bool calculatorOpen_ = false;
    Calculator calculator_;
    std::optional<QPointF> calculatorAt_;
    bool wide_ = true;
    std::optional<int> pendingTab_;

    QVBoxLayout* column_ = nullptr;
    JbHeader* header_ = nullptr;
    QScrollArea* tabs_ = nullptr;
    QList<QWidget*> tabButtons_;
    QWidget* body_ = nullptr;
    QScrollArea* questionScroll_ = nullptr;
    QScrollArea* sideScroll_ = nullptr;
    CalculatorPanel* calculatorPanel_ = nullptr;
    QWidget* navBar_ = nullptr;
    JbButton* previous_ = nullptr;
    JbButton* next_ = nullptr;
};

} // namespace qb
