#include "quillbrook_desktop/screens/exam/exam_room_session.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/screens/exam/exam_keys.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace qb {

ExamRoomSession::ExamRoomSession(Sitting sitting, StudyApp& app, ExamRoomOptions options, QObject* parent)
    : QObject(parent), s_(std::move(sitting)), app_(&app), clock_(options.clock ? *options.clock : Clock::system()),
      tickerFactory_(options.ticker ? std::move(options.ticker) : TickerFactory(&qtTicker)),
      lifecycle_(options.lifecycle) {}

ExamRoomSession::~ExamRoomSession() {
    if (ticker_) ticker_->stop();
    if (!opened_) return;
    if (app_) app_->setExamOnScreen(false);
    AppWindow::exam(false);
    AppWindow::protect(false);
}

void ExamRoomSession::open(QWidget* window) {
    if (opened_) return;
    opened_ = true;
    StudyApp& app = *app_;
    app.setExamOnScreen(true);
    AppWindow::exam(true);
    AppWindow::protect(true);
    sections_ = ExamSection::listFrom(s_.criteria.value("sections", Json()));
    index_ = count() == 0 ? 0 : std::clamp(s_.position, 0, count() - 1);
    shown_ = app.timeLeft(s_);
    clockStart_ = clock_.monotonicMs();

    if (!lifecycle_) {
        ownLifecycle_ = std::make_unique<AppLifecycle>(window);
        lifecycle_ = ownLifecycle_.get();
    }
    connect(lifecycle_.data(), &LifecycleSource::changed, this,
            guard([this](Lifecycle state) { onLifecycle(state); }, "exam lifecycle"));
    QTimer::singleShot(0, this, guard([this] { tick(); }, "exam clock"));
    ticker_ = tickerFactory_();
    ticker_->start(kTickMs, [this] { guarded([this] { tick(); }, "exam clock"); });
}

ExamKeys ExamRoomSession::keys() const { return app_ ? app_->rules().utme.keys : ExamKeys(); }

const std::optional<Question>& ExamRoomSession::question(int index) {
    static const std::optional<Question> none;
    if (index < 0 || index >= count()) return none;
    const qint64 id = s_.questionIds[index];
    auto it = loaded_.find(id);
    if (it == loaded_.end()) {
        std::optional<Question> question;
        if (app_)
            if (QuestionBank* bank = app_->bank()) question = bank->load(id);
        it = loaded_.insert(id, std::move(question));
    }
    return *it;
}

AnswerDraft& ExamRoomSession::answer(int index) {
    const auto& q = question(index);
    return s_.answerFor(s_.questionIds[index], q ? q->contentVersion : 1, clock_);
}

int ExamRoomSession::sectionOf(int index) const {
    for (int i = 0; i < sections_.size(); ++i)
        if (index >= sections_[i].from && index < sections_[i].from + sections_[i].count) return i;
    return 0;
}

std::optional<QString> ExamRoomSession::chosen(int index) const {
    if (index < 0 || index >= count()) return std::nullopt;
    const auto it = s_.answers.find(s_.questionIds[index]);
    return it != s_.answers.end() ? it->chosenLabel : std::nullopt;
}

bool ExamRoomSession::isAnswered(int index) const { return chosen(index).has_value(); }

int ExamRoomSession::answeredIn(const ExamSection& section) const {
    int answered = 0;
    const int end = std::min(section.from + section.count, count());
    for (int i = std::max(0, section.from); i < end; ++i)
        if (isAnswered(i)) ++answered;
    return answered;
}

int ExamRoomSession::tabTarget(int section) const {
    if (section < 0 || section >= sections_.size()) return index_;
    return lastShown_.value(section, sections_[section].from);
}

ExamRoomKey ExamRoomSession::keyFor(const QString& label, bool control) {
    if (count() == 0 || label.size() != 1) return {};
    const ExamKeys k = keys();
    if (label == k.next.toUpper()) return {ExamRoomKey::next, {}};
    if (label == k.previous.toUpper()) return {ExamRoomKey::previous, {}};
    if (control) return {};
    if (label == k.submit.toUpper()) return {ExamRoomKey::submit, {}};
    const auto& q = question(index_);
    if (!q) return {};
    const bool selectKey =
        std::any_of(k.select.begin(), k.select.end(), [&](const QString& s) { return s.toUpper() == label; });
    if (selectKey && hasOptionLabelled(*q, label)) return {ExamRoomKey::choose, label};
    return {};
}

void ExamRoomSession::save() {
    if (!app_) return;
    // A failed save is logged, not shown: the next one (a move, a choice or
    // the 30th tick) writes the whole sitting again.
    try {
        app_->saveExam(s_);
    } catch (const std::exception& e) {
        qWarning() << "exam room: the sitting was not saved:" << e.what();
    } catch (...) {
        qWarning() << "exam room: the sitting was not saved";
    }
}

void ExamRoomSession::recordTime() {
    if (count() == 0) return;
    // The steady clock: a change to the computer's clock is no time spent.
    const qint64 now = clock_.monotonicMs();
    const qint64 elapsed = now - clockStart_;
    if (elapsed > 0) answer(index_).timeMs += elapsed;
    clockStart_ = now;
}

void ExamRoomSession::tick() {
    if (handedIn_ || !app_) return;
    const auto left = app_->timeLeft(s_);
    ++ticks_;
    if (ticks_ % kSaveEveryTicks == 0) save();
    if (left.count() <= 0) {
        submit(true);
        return;
    }
    if (left.count() / 1000 != shown_.count() / 1000) {
        shown_ = left;
        if (hooks_.timeLeft) hooks_.timeLeft(left);
    }
}

void ExamRoomSession::choose(const QString& label) {
    if (handedIn_ || count() == 0) return;
    answer(index_).chosenLabel = label;
    if (hooks_.changed) hooks_.changed();
    save();
}

bool ExamRoomSession::show(int i) {
    if (i < 0 || i >= count() || handedIn_) return false;
    recordTime();
    index_ = i;
    s_.position = i;
    lastShown_[sectionOf(i)] = i;
    if (hooks_.changed) hooks_.changed();
    save();
    return true;
}

void ExamRoomSession::onLifecycle(Lifecycle state) {
    if (handedIn_) return;
    switch (state) {
    case Lifecycle::resumed:
        // The time away counts for no question.
        clockStart_ = clock_.monotonicMs();
        tick();
        break;
    case Lifecycle::paused:
    case Lifecycle::hidden:
        recordTime();
        save();
        break;
    case Lifecycle::inactive:
        break;
    }
}

void ExamRoomSession::leave() {
    if (handedIn_) return;
    recordTime();
    save();
    if (hooks_.closed) hooks_.closed();
}

void ExamRoomSession::submit(bool timeUp) {
    if (handedIn_ || !app_) return;
    handedIn_ = true;
    if (ticker_) ticker_->stop();
    recordTime();
    if (hooks_.closeDialogs) hooks_.closeDialogs();
    StudyApp& app = *app_;
    try {
        app.submitExam(s_, timeUp);
    } catch (...) {
        // Never a locked full screen that accepts nothing: keep what was
        // answered, and close the room; the sitting stays active.
        reportCurrentException("handing in the exam");
        save();
        if (hooks_.closed) hooks_.closed();
        return;
    }
    const Sitting finished = app.examResult(s_.id).value_or(s_);
    if (hooks_.handedIn) hooks_.handedIn(finished);
}

} // namespace qb
