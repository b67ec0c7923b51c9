#pragma once

#include "quillbrook/exam/calculator.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/app_lifecycle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qb {

class Clock;
class StudyApp;

// What the exam room takes from its surroundings besides the StudyApp: the
// program uses the defaults, tests their own clock, ticker and lifecycle.
struct ExamRoomOptions {
    const Clock* clock = nullptr;           // the system clock when null
    TickerFactory ticker;                   // a QTimer when empty
    LifecycleSource* lifecycle = nullptr;   // the application's when null
};

// What a letter of the exam keys does in the room (the arrows and Escape
// are the same in every exam page: `examMoveKey`).
struct ExamRoomKey {
    enum Action { none, next, previous, submit, choose };
    Action action = none;
    QString label; // the option chosen
    bool operator==(const ExamRoomKey&) const = default;
};

// The session of one UTME mock or JAMB past paper sat in the exam room,
// without widgets: the 500 ms clock (the time left asked of the StudyApp at
// every tick), the answers and the time on each question, saving (every
// choice and move, every 30th tick and when the application is hidden), the
// key table, and the hand-in, once (the student's confirmed submit or the
// clock). While open it sets StudyApp::examOnScreen and holds the window's
// exam mode and one capture-protection hold.
//
// The room owns one and is told through the hooks: `changed` (draw the state
// again), `timeLeft` (the whole seconds left changed), `closeDialogs` (a
// hand-in closes whatever dialog of the room is open), `handedIn` (replace
// the room with the result of this sitting) and `closed` (close the room;
// the sitting stays active).
class ExamRoomSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 500;
    static constexpr int kSaveEveryTicks = 30;

    struct Hooks {
        std::function<void()> changed;
        std::function<void(std::chrono::milliseconds)> timeLeft;
        std::function<void()> closeDialogs;
        std::function<void(const Sitting&)> handedIn;
        std::function<void()> closed;
    };

    ExamRoomSession(Sitting sitting, StudyApp& app, ExamRoomOptions options, QObject* parent = nullptr);
    // Releases what open() took.
    ~ExamRoomSession() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The opening steps: exam on screen, exam mode, one capture-protection
    // hold, the lifecycle, the first tick at once and the ticker. `window` is
    // what the application's lifecycle follows when none was given.
    void open(QWidget* window = nullptr);
    bool isOpen() const { return opened_; }

    // ---- What the room reads ----------------------------------------------
    const Sitting& sitting() const { return s_; }
    int count() const { return int(s_.questionIds.size()); }
    int index() const { return index_; }
    bool handedIn() const { return handedIn_; }
    const QList<ExamSection>& sections() const { return sections_; }
    // The section holding the question (the first when none does).
    int sectionOf(int index) const;
    int answeredIn(const ExamSection& section) const;
    bool isAnswered(int index) const;
    std::optional<QString> chosen(int index) const;
    // The question at the index, loaded once; none when no pack holds it.
    const std::optional<Question>& question(int index);
    // Where the section's tab leads: the last question shown there since the
    // room opened, else its first.
    int tabTarget(int section) const;
    std::chrono::milliseconds timeShown() const { return shown_; }
    ExamKeys keys() const;
    Calculator& calculator() { return calculator_; }
    const Calculator& calculator() const { return calculator_; }
    // What a key's label does (`control`: Ctrl held, which keeps only the
    // moves), on the question on screen.
    ExamRoomKey keyFor(const QString& label, bool control);

    // ---- Answering --------------------------------------------------------
    // Shows the question, timing the one before and saving (outside the
    // paper or after the hand-in: nothing, and false).
    bool show(int index);
    void choose(const QString& label);

    // ---- Driven by time and the window ------------------------------------
    void tick();
    void onLifecycle(Lifecycle state);

    // The student confirmed leaving: the time recorded, saved, then `closed`.
    void leave();
    // Hands the sitting in once. A failed hand-in is reported, the sitting
    // saved and the room closed with the sitting still active.
    void submit(bool timeUp = false);

private:
    void save();
    void recordTime();
    AnswerDraft& answer(int index);

    Sitting s_;
    QPointer<StudyApp> app_;
    const Clock& clock_;
    TickerFactory tickerFactory_;
    QPointer<LifecycleSource> lifecycle_;
    std::unique_ptr<LifecycleSource> ownLifecycle_;
    Hooks hooks_;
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
    Calculator calculator_;
};

} // namespace qb
