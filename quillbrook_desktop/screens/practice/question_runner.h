#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QKeyEvent;

namespace qb {

class Clock;
class StudyApp;

// What a question player's page does for its runner: the parts of playing a
// sitting that need the page's widgets.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;

    // The runner's state changed: lay the page out again.
    virtual void runnerChanged() = 0;
    // Give the keyboard focus to the page's key handler.
    virtual void focusRunnerKeys() = 0;
    // Whether the page's key handler has the focus itself (not the
    // typed-answer box, a dialog or another control).
    virtual bool runnerKeysFocused() const = 0;
    // The last question was passed: end the sitting.
    virtual void finishSitting() = 0;
    // Ask whether to leave, and leave (not awaited).
    virtual void leaveSitting() = 0;
    // Open the report dialog for the question (not awaited).
    virtual void reportQuestion(qint64 questionId) = 0;
};

// Plays a sitting one question at a time: the position and the answer
// drafts live in the sitting, which is stored as the active one after every
// change (a choice, each typed character, a tip, a check, a move). Times
// each answer from the moment its question was shown, on check and skip
// only, on the steady clock: changing the computer's clock meanwhile adds
// or takes nothing. Shared by the practice page and the daily-set page.
//
// Once ending is set (the page finishes the sitting), every operation does
// nothing, so a finished sitting is never stored as active again.
class QuestionRunner {
public:
    // Loads the sitting's questions from the app's bank (those not on this
    // computer are left out) and clamps the stored position to them.
    QuestionRunner(StudyApp& app, Sitting sitting, const Clock& clock, RunnerHost& host);

    StudyApp& app() const { return app_; }
    const Sitting& sitting() const { return s_; }
    const QList<Question>& questions() const { return questions_; }
    int index() const { return index_; }
    // When the question on screen was shown, on the clock's steady reading.
    qint64 shownAtMs() const { return shownAtMs_; }
    bool tipShown() const { return tipShown_; }
    bool ending() const { return ending_; }
    // Set once the sitting is being finished; cleared only when the hand-in
    // failed and the sitting goes on (resume()).
    void setEnding() { ending_ = true; }
    void resume() { ending_ = false; }

    // The question on screen; only with questions loaded.
    const Question& q() const { return questions_.at(index_); }
    // The draft of the question on screen, created empty on first use.
    AnswerDraft& a();
    bool checked() { return a().checked; }
    // True unless the sitting's criteria "feedback" is "end".
    bool feedbackEach() const;
    bool isLast() const { return index_ >= questions_.size() - 1; }

    // The key map: true when the key was handled. Key-down only; repeats are
    // ignored.
    bool onKey(const QKeyEvent& event);
    void choose(const QString& label);
    void openTip();
    void check();
    void next();
    void skip();
    void type(const QString& text);
    void save();

    // The names of the question's topics in its order, joined by ", "; empty
    // when its subject is not installed.
    QString topicLine(const Question& question) const;

private:
    qint64 elapsedMs() const;
    bool stopped() const { return ending_ || questions_.isEmpty(); }

    StudyApp& app_;
    Sitting s_;
    const Clock& clock_;
    RunnerHost& host_;
    QList<Question> questions_;
    int index_ = 0;
    qint64 shownAtMs_ = 0;
    bool tipShown_ = false;
    bool ending_ = false;
};

// The one-character label of a key as the key map reads it, upper-cased;
// empty when the key has none.
QString runnerKeyLabel(const QKeyEvent& event);

} // namespace qb
