#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/app_lifecycle.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

class Clock;
class StudyApp;

// What a paper exam page takes from its surroundings besides the StudyApp:
// the program uses the defaults, tests their own clock, tickers and lifecycle.
struct PaperExamOptions {
    const Clock* clock = nullptr;         // the system clock when null
    TickerFactory ticker;                 // QTimers when empty
    LifecycleSource* lifecycle = nullptr; // the application's when null
};

// The session of one timed (or untimed) paper sat on the paper exam page,
// without widgets: the 1 s clock, the time on each question, saving (typed
// answers 600 ms after the last key), the invigilator's control as the
// StudyApp reports it, leaving the window, exit codes and the hand-in.
//
// The page owns one and is told through the hooks: `changed` (show the
// state again), `closeDialogs` (a hand-in or a forced close closes whatever
// dialog of the page is open), `handedIn` (replace the page with the
// result of this sitting) and `closed` (close the page; the sitting stays
// active). Every timer, lifecycle and notification path runs guarded and
// tests the done flag first: the hand-in and the forced close happen once.
class PaperExamSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kLeavingMs = 2000;
    static constexpr int kTypingMs = 600;
    static constexpr int kWelcomeMs = 4000;

    struct Hooks {
        std::function<void()> changed;
        std::function<void()> closeDialogs;
        std::function<void(const Sitting&)> handedIn;
        std::function<void()> closed;
    };

    PaperExamSession(Sitting sitting, StudyApp& app, PaperExamOptions options, QObject* parent = nullptr);
    // Runs the closing steps when open() ran and close() did not.
    ~PaperExamSession() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The opening steps: exam mode, one capture-protection hold, the
    // check-ins and the lifecycle (school sittings), the ticker (timed).
    // `window` is what the application's lifecycle follows when none was given.
    void open(QWidget* window = nullptr);
    // The closing steps, once: check-ins cleared while this sitting is on
    // screen, timers stopped, a pending typed save written, exam mode and the
    // capture hold released.
    void close();
    bool isOpen() const { return opened_ && !closed_; }

    // ---- What the page reads ----------------------------------------------
    const Sitting& sitting() const { return s_; }
    // The session's StudyApp; throws when it has closed before the page.
    StudyApp& app() const;
    bool timed() const { return s_.deadlineAt.has_value(); }
    bool school() const;
    bool locked() const;
    const QList<Question>& questions() const { return questions_; }
    int count() const { return int(questions_.size()); }
    int index() const { return index_; }
    const Question* current() const { return questions_.isEmpty() ? nullptr : &questions_[index_]; }
    const QList<PaperPart>& parts() const { return parts_; }
    // Drafts of the sitting's question ids that are answered / flagged.
    int answered() const;
    int flagged() const;
    bool isAnswered(int index) const;
    bool isFlagged(int index) const;
    std::chrono::milliseconds timeShown() const { return shown_; }
    bool done() const { return done_; }
    bool dialogOpen() const { return dialogOpen_; }
    void setDialogOpen(bool open) { dialogOpen_ = open; }
    bool away() const { return away_; }
    // The 4 s "welcome back" message is showing.
    bool welcoming() const { return welcoming_; }
    // The school sitting is paused by its invigilator (false otherwise).
    bool paused() const;
    bool exitOpen() const;
    std::optional<QString> controlMessage() const;
    std::optional<WatchOrder> watch() const;
    // The invigilator's unread notice {"id", "text"}, or none.
    std::optional<Json> announcement() const;
    bool typingPending() const;

    // ---- Answering --------------------------------------------------------
    // Moves to the question (outside the paper or the same: nothing).
    void show(int index);
    void choose(const QString& label);
    void flag();
    // Takes the whole typed text of the question on screen and saves it
    // 600 ms after the last call. True when the answered state changed
    // (the first character, the last deletion), so the grid must follow.
    bool typed(const QString& text);
    void readAnnouncement();

    // ---- Leaving and exit codes --------------------------------------------
    // The student confirmed leaving: the time recorded, "fullscreen_exit" on
    // a school sitting, saved, then `closed`.
    void leave();
    // An open exit locked again: no event, exam mode back on.
    void lockAgain();
    // Tries a teacher's code on the locked sitting.
    ExitResult tryExitCode(const QString& code);
    // A code was accepted: exam mode released so the window may be left once.
    void exitAccepted();

    // ---- Driven by time, the window and the StudyApp ------------------------
    void tick();
    void onLifecycle(Lifecycle state);
    void onApp();

    // Hands the sitting in once: with a reason (the window was left) through
    // handInForLeaving, else submitExam. A failed hand-in is reported, the
    // sitting saved and the page closed with the sitting still active.
    void submit(const std::optional<QString>& left = std::nullopt, bool timeUp = false);

private:
    void changed();
    void record();
    void save();
    // Writes a typed answer still waiting for its save, now.
    void flushTyping();
    // The invigilator's state and the deadline from the stored active school
    // sitting: a save of this copy never undoes them.
    void pull();
    void inactive();
    void gone(const QString& reason);
    void back();
    void stopTimers(bool typingToo);
    AnswerDraft& draft(int index);
    std::unique_ptr<Ticker> makeTicker();
    void startOnce(std::unique_ptr<Ticker>& ticker, int ms, std::function<void()> then, const char* where);

    Sitting s_;
    QPointer<StudyApp> app_;
    const Clock& clock_;
    TickerFactory tickerFactory_;
    QPointer<LifecycleSource> lifecycle_;
    std::unique_ptr<LifecycleSource> ownLifecycle_;
    Hooks hooks_;

    QList<Question> questions_;
    QList<PaperPart> parts_;
    int index_ = 0;
    std::chrono::milliseconds shown_{0};
    qint64 onScreenSinceMs_ = 0; // steady clock
    bool opened_ = false;
    bool closed_ = false;
    bool done_ = false;
    bool dialogOpen_ = false;
    bool away_ = false;
    bool welcoming_ = false;
    std::unique_ptr<Ticker> ticker_;
    std::unique_ptr<Ticker> leaving_;
    std::unique_ptr<Ticker> typing_;
    std::unique_ptr<Ticker> welcome_;
    QMetaObject::Connection appConnection_;
    QMetaObject::Connection lifecycleConnection_;
};

} // namespace qb
