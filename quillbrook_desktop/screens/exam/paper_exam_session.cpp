#include "quillbrook_desktop/screens/exam/paper_exam_session.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/engine/json_text.h"
#include "quillbrook/practice/question_bank.h"

#include <QDebug>

#include <algorithm>

namespace qb {

namespace {

const QString kSchoolMode = QStringLiteral("school");

// The criteria the invigilator's side keeps: the page's copy takes them from
// the stored sitting before every save.
constexpr const char* kSessionKeys[] = {"control", "control_message", "watch", "notice", "notice_read"};

} // namespace

PaperExamSession::PaperExamSession(Sitting sitting, StudyApp& app, PaperExamOptions options, QObject* parent)
    : QObject(parent), s_(std::move(sitting)), app_(&app), clock_(options.clock ? *options.clock : Clock::system()),
      tickerFactory_(options.ticker ? std::move(options.ticker) : TickerFactory(&qtTicker)),
      lifecycle_(options.lifecycle) {
    onScreenSinceMs_ = clock_.monotonicMs();
}

PaperExamSession::~PaperExamSession() {
    if (opened_ && !closed_) guarded([this] { close(); }, "closing the exam page");
}

StudyApp& PaperExamSession::app() const {
    if (!app_) throw std::logic_error("the session closed before the exam page");
    return *app_;
}

bool PaperExamSession::school() const { return s_.mode == kSchoolMode; }

bool PaperExamSession::locked() const { return app_ && app_->isLocked(s_); }

std::unique_ptr<Ticker> PaperExamSession::makeTicker() { return tickerFactory_(); }

void PaperExamSession::startOnce(std::unique_ptr<Ticker>& ticker, int ms, std::function<void()> then,
                                 const char* where) {
    if (!ticker) ticker = makeTicker();
    Ticker* own = ticker.get();
    ticker->start(ms, [own, then = std::move(then), where] {
        own->stop(); // one shot
        guarded(then, where);
    });
}

void PaperExamSession::open(QWidget* window) {
    if (opened_) return;
    opened_ = true;
    // 1, 2: exam mode and one capture-protection hold, past papers too.
    app().setExamOnScreen(true);
    AppWindow::exam(true);
    AppWindow::protect(true);
    // 3: the check-ins start, and the session's copy (a pause, a moved
    // deadline) becomes the page's.
    if (school()) {
        app().schoolOnScreen(s_, [this] { flushTyping(); });
        if (const Sitting* own = app().schoolSitting(); own && own->id == s_.id) s_ = *own;
        appConnection_ = connect(app_.data(), &Notifier::changed, this, guard([this] { onApp(); }, "exam notification"));
    }
    if (QuestionBank* bank = app().bank()) questions_ = bank->loadMany(s_.questionIds);
    QList<bool> theory;
    for (const Question& q : questions_) theory.append(q.kind == QLatin1String("theory"));
    parts_ = paperParts(theory);
    index_ = questions_.isEmpty() ? 0 : std::clamp(s_.position, 0, int(questions_.size()) - 1);
    onScreenSinceMs_ = clock_.monotonicMs();
    // 4: the clock.
    if (timed()) {
        shown_ = app().timeLeft(s_);
        ticker_ = makeTicker();
        ticker_->start(kTickMs, [this] { guarded([this] { tick(); }, "exam clock"); });
    }
    // 5: leaving the window.
    if (school()) {
        if (!lifecycle_) {
            ownLifecycle_ = std::make_unique<AppLifecycle>(window);
            lifecycle_ = ownLifecycle_.get();
        }
        lifecycleConnection_ = connect(lifecycle_.data(), &LifecycleSource::changed, this,
                                       guard([this](Lifecycle state) { onLifecycle(state); }, "exam lifecycle"));
    }
}

void PaperExamSession::close() {
    if (!opened_ || closed_) return;
    closed_ = true;
    // 1: the check-ins stop, unless another sitting took the screen.
    if (appConnection_) disconnect(appConnection_);
    if (app_ && school() && app_->schoolOnScreenId() == s_.id) app_->schoolOnScreen(std::nullopt);
    // 2: the window's lifecycle and the timers.
    if (lifecycleConnection_) disconnect(lifecycleConnection_);
    ownLifecycle_.reset();
    if (leaving_) leaving_->stop();
    if (ticker_) ticker_->stop();
    if (welcome_) welcome_->stop();
    // 3: a typed answer still waiting is written now.
    flushTyping();
    // 4: exam mode and the capture hold.
    if (app_) app_->setExamOnScreen(false);
    AppWindow::exam(false);
    AppWindow::protect(false);
}

// ---- Reading ---------------------------------------------------------------------

int PaperExamSession::answered() const {
    int n = 0;
    for (const qint64 id : s_.questionIds)
        if (const auto it = s_.answers.constFind(id); it != s_.answers.constEnd() && it->answered()) ++n;
    return n;
}

int PaperExamSession::flagged() const {
    return int(std::count_if(s_.answers.cbegin(), s_.answers.cend(), [](const AnswerDraft& d) { return d.flagged; }));
}

bool PaperExamSession::isAnswered(int index) const {
    if (index < 0 || index >= questions_.size()) return false;
    const auto it = s_.answers.constFind(questions_[index].id);
    return it != s_.answers.constEnd() && it->answered();
}

bool PaperExamSession::isFlagged(int index) const {
    if (index < 0 || index >= questions_.size()) return false;
    const auto it = s_.answers.constFind(questions_[index].id);
    return it != s_.answers.constEnd() && it->flagged;
}

bool PaperExamSession::paused() const { return school() && engine::textAt(s_.criteria, "control") == QStringLiteral("paused"); }

bool PaperExamSession::exitOpen() const { return locked() && app_->exitOpen(s_); }

std::optional<QString> PaperExamSession::controlMessage() const {
    if (!school()) return std::nullopt;
    const auto message = engine::textAt(s_.criteria, "control_message");
    if (!message || message->trimmed().isEmpty()) return std::nullopt;
    return message;
}

std::optional<WatchOrder> PaperExamSession::watch() const {
    if (!school()) return std::nullopt;
    const auto it = s_.criteria.find("watch");
    return it == s_.criteria.end() ? std::nullopt : WatchOrder::fromJson(*it);
}

std::optional<Json> PaperExamSession::announcement() const {
    if (!school()) return std::nullopt;
    const auto it = s_.criteria.find("notice");
    if (it == s_.criteria.end() || !it->is_object()) return std::nullopt;
    const Json id = it->value("id", Json());
    if (id.is_null()) return std::nullopt;
    if (const auto read = s_.criteria.find("notice_read"); read != s_.criteria.end() && *read == id)
        return std::nullopt;
    return *it;
}

bool PaperExamSession::typingPending() const { return typing_ && typing_->isActive(); }

void PaperExamSession::flushTyping() {
    if (!typingPending()) return;
    typing_->stop();
    if (app_) save();
}

// ---- Keeping the copy ------------------------------------------------------------

void PaperExamSession::pull() {
    if (!school()) return;
    const std::optional<Sitting> stored = app().activeSchool();
    if (!stored || stored->id != s_.id) return;
    for (const char* key : kSessionKeys) {
        if (const auto it = stored->criteria.find(key); it != stored->criteria.end()) s_.criteria[key] = *it;
        else s_.criteria.erase(key);
    }
    s_.deadlineAt = stored->deadlineAt;
}

void PaperExamSession::save() {
    // A failed save is logged, not shown: the next change writes the whole
    // sitting again.
    try {
        pull();
        app().saveExam(s_);
    } catch (const std::exception& e) {
        qWarning() << "exam page: the sitting was not saved:" << e.what();
    } catch (...) {
        qWarning() << "exam page: the sitting was not saved";
    }
}

void PaperExamSession::changed() {
    if (hooks_.changed) hooks_.changed();
}

AnswerDraft& PaperExamSession::draft(int index) {
    const Question& q = questions_[index];
    return s_.answerFor(q.id, q.contentVersion, clock_);
}

void PaperExamSession::record() {
    if (questions_.isEmpty()) return;
    // The steady clock: a change to the computer's clock is no time spent.
    const qint64 now = clock_.monotonicMs();
    const qint64 elapsed = now - onScreenSinceMs_;
    if (elapsed > 0) draft(index_).timeMs += elapsed;
    onScreenSinceMs_ = now;
}

// ---- Answering ---------------------------------------------------------------------

void PaperExamSession::show(int index) {
    if (done_ || index < 0 || index >= questions_.size() || index == index_) return;
    record();
    index_ = index;
    s_.position = index;
    changed();
    save();
}

void PaperExamSession::choose(const QString& label) {
    if (done_ || questions_.isEmpty()) return;
    draft(index_).chosenLabel = label;
    changed();
    save();
}

void PaperExamSession::flag() {
    if (done_ || questions_.isEmpty()) return;
    AnswerDraft& d = draft(index_);
    d.flagged = !d.flagged;
    changed();
    save();
}

bool PaperExamSession::typed(const QString& text) {
    if (done_ || questions_.isEmpty()) return false;
    AnswerDraft& d = draft(index_);
    const bool before = d.answered();
    d.text = text;
    startOnce(typing_, kTypingMs, [this] { save(); }, "saving a typed answer");
    const bool refresh = !(before && !text.trimmed().isEmpty());
    if (refresh) changed();
    return refresh;
}

void PaperExamSession::readAnnouncement() {
    if (done_) return;
    app().readAnnouncement();
    pull();
    changed();
}

// ---- The clock ---------------------------------------------------------------------

void PaperExamSession::tick() {
    if (done_) return;
    const std::chrono::milliseconds left = app().timeLeft(s_);
    if (school() && app().schoolControl() == QStringLiteral("paused")) {
        shown_ = left; // a paused test is never handed in by the clock
        changed();
        return;
    }
    if (left.count() <= 0) {
        submit(std::nullopt, true);
        return;
    }
    shown_ = left;
    changed();
}

// ---- The invigilator ---------------------------------------------------------------

void PaperExamSession::onApp() {
    if (done_ || closed_) return;
    const std::optional<Sitting> active = app().activeSchool();
    if (active && active->id == s_.id) {
        pull();
        if (timed() && !paused()) shown_ = app().timeLeft(s_);
        changed();
        return;
    }
    // Handed in, removed or restarted by the invigilator, or another sitting
    // took its place: nothing is handed in from here.
    done_ = true;
    if (ticker_) ticker_->stop();
    if (typing_) typing_->stop();
    if (leaving_) leaving_->stop();
    if (hooks_.closeDialogs) hooks_.closeDialogs();
    dialogOpen_ = false;
    if (hooks_.closed) hooks_.closed();
}

// ---- Leaving the window ------------------------------------------------------------

void PaperExamSession::onLifecycle(Lifecycle state) {
    if (!school() || closed_) return;
    const bool lockedTest = locked();
    switch (state) {
    case Lifecycle::inactive:
        if (lockedTest) inactive();
        else if (!done_) app().schoolEvent(s_, QStringLiteral("focus_lost"));
        break;
    case Lifecycle::hidden:
    case Lifecycle::paused:
        if (lockedTest) gone(QStringLiteral("tab_hidden"));
        else if (!done_) app().schoolEvent(s_, QStringLiteral("tab_hidden"));
        break;
    case Lifecycle::resumed:
        if (lockedTest) back();
        break;
    }
}

void PaperExamSession::inactive() {
    if (done_) return;
    if (exitOpen()) {
        away_ = true;
        return;
    }
    startOnce(leaving_, kLeavingMs, [this] { gone(QStringLiteral("focus_lost")); }, "leaving the exam");
}

void PaperExamSession::gone(const QString& reason) {
    if (leaving_) leaving_->stop();
    if (done_ || closed_) return;
    if (exitOpen()) {
        away_ = true;
        return;
    }
    submit(reason);
}

void PaperExamSession::back() {
    if (leaving_) leaving_->stop(); // a short absence is neither handed in nor recorded
    if (done_ || closed_) return;
    if (!exitOpen() || !away_) return;
    away_ = false;
    pull();
    app().exitBack(s_);
    AppWindow::exam(true);
    welcoming_ = true;
    startOnce(welcome_, kWelcomeMs, [this] {
        welcoming_ = false;
        changed();
    }, "welcome back");
    changed();
}

// ---- Leaving by choice, exit codes -----------------------------------------------------

void PaperExamSession::leave() {
    if (done_ || closed_) return;
    record();
    if (school()) {
        pull();
        app().schoolEvent(s_, QStringLiteral("fullscreen_exit"));
    }
    save();
    if (hooks_.closed) hooks_.closed();
}

void PaperExamSession::lockAgain() {
    if (done_ || !exitOpen()) return;
    pull();
    app().closeExit(s_);
    AppWindow::exam(true);
    changed();
}

ExitResult PaperExamSession::tryExitCode(const QString& code) {
    pull();
    return app().useExitCode(s_, code);
}

void PaperExamSession::exitAccepted() {
    if (done_) return;
    away_ = false;
    // Full screen and the lock go so the window may be left once; the
    // capture hold stays.
    AppWindow::exam(false);
    changed();
}

// ---- Hand-in -------------------------------------------------------------------------

void PaperExamSession::stopTimers(bool typingToo) {
    if (ticker_) ticker_->stop();
    if (leaving_) leaving_->stop();
    if (typingToo && typing_) typing_->stop();
}

void PaperExamSession::submit(const std::optional<QString>& left, bool timeUp) {
    if (done_ || closed_) return;
    done_ = true;
    stopTimers(true);
    record();
    if (dialogOpen_ || hooks_.closeDialogs) {
        if (hooks_.closeDialogs) hooks_.closeDialogs();
        dialogOpen_ = false;
    }
    Sitting handed;
    try {
        pull();
        if (left) {
            app().handInForLeaving(s_, *left);
            handed = s_;
        } else {
            handed = app().submitExam(s_, timeUp);
        }
    } catch (...) {
        // Never a dead locked screen: what was answered is kept and the page
        // closes with the sitting still active.
        reportCurrentException("handing in the exam");
        save();
        if (hooks_.closed) hooks_.closed();
        return;
    }
    if (hooks_.handedIn) hooks_.handedIn(handed);
}

} // namespace qb
