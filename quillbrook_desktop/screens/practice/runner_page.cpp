#include "quillbrook_desktop/screens/practice/runner_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/report_dialog.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

QCoro::Task<void> settle(QCoro::Task<QVariant> task) { co_await std::move(task); }

} // namespace

QDialog* yesNoDialog(QWidget* parent, const char* name, const QString& title, const QString& text, const QString& no,
                     const QString& yes) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(16);
    column->addWidget(new StyledLabel(title, Qb::title(), dialog));
    auto* body = new StyledLabel(text, Qb::text(), dialog);
    body->setWordWrap(true);
    body->setFixedWidth(420);
    column->addWidget(body);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* noButton = new QPushButton(no, dialog);
    noButton->setObjectName(QStringLiteral("dialogNo"));
    setButtonKind(noButton, ButtonKind::text);
    noButton->setAutoDefault(false);
    auto* yesButton = new QPushButton(yes, dialog);
    yesButton->setObjectName(QStringLiteral("dialogYes"));
    setButtonKind(yesButton, ButtonKind::filled);
    yesButton->setAutoDefault(false);
    yesButton->setDefault(true);
    actions->addWidget(noButton);
    actions->addWidget(yesButton);
    column->addLayout(actions);
    QObject::connect(noButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yesButton, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

QCoro::Task<void> leaveSet(QWidget* page, QuestionRunner* runner) {
    QPointer<QWidget> self(page);
    // A set of the student's own with no answer yet has nothing to keep.
    const bool ownSet = runner && (runner->sitting().mode == QLatin1String("practice") ||
                                   runner->sitting().mode == QLatin1String("daily"));
    const bool unanswered = ownSet && !runner->sitting().anyAnswered();
    auto asked = awaitDialog(yesNoDialog(
        page->window(), "leaveDialog", QStringLiteral("Leave this set?"),
        unanswered ? QStringLiteral("You have not answered any question yet, so this set is not kept.")
                   : QStringLiteral("Your answers are kept. Carry on from Home whenever you like."),
        QStringLiteral("Stay"), QStringLiteral("Leave")));
    const int answer = co_await std::move(asked);
    // The runner lives as long as its page.
    if (!self || (runner && runner->ending()) || !self->isVisible()) co_return;
    if (answer == QDialog::Accepted) {
        if (unanswered && !runner->sitting().anyAnswered())
            AppScope::read(self.data()).dropUnanswered(runner->sitting());
        else if (runner)
            runner->save();
        if (PageStack* stack = PageStack::of(self.data())) stack->pop();
        co_return;
    }
    self->setFocus(Qt::OtherFocusReason);
}

// A click on the page gives it the question's keys; Tab passes it by, as
// it has no ring to show (its keys work wherever the focus is inside it).
RunnerPage::RunnerPage(QWidget* parent) : View(parent) { setFocusPolicy(Qt::ClickFocus); }

void RunnerPage::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    guarded([&] { handled = runner_ && runner_->onKey(*event); }, "question keys");
    if (handled)
        event->accept();
    else
        View::keyPressEvent(event);
}

void RunnerPage::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (!autofocused_) {
        autofocused_ = true;
        setFocus(Qt::OtherFocusReason);
        if (newSet_) spawn(askAboutLeftSet(), "a set left half-way");
    }
}

void RunnerPage::opens(const Sitting& sitting) {
    const bool ownSet = sitting.mode == QLatin1String("practice") || sitting.mode == QLatin1String("daily");
    newSet_ = ownSet && !sitting.anyAnswered();
}

QString leftSetQuestion(const Sitting& left) {
    const auto answered = std::count_if(left.answers.cbegin(), left.answers.cend(),
                                        [](const AnswerDraft& draft) { return draft.answered(); });
    const QString title = left.title.trimmed().isEmpty() ? QStringLiteral("practice") : left.title.trimmed();
    const bool vowel = QStringLiteral("AEIOUaeiou").contains(title.front());
    return QStringLiteral("You have %1 %2 set at %3 of %4. Carry on with it, or throw it away?")
        .arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), title)
        .arg(answered)
        .arg(left.questionIds.size());
}

QCoro::Task<void> RunnerPage::askAboutLeftSet() {
    QPointer<RunnerPage> self(this);
    // Each set left half-way in turn, newest first, until one is carried on.
    const QList<Sitting> left = AppScope::read(this).leftSittings();
    for (const Sitting& set : left) {
        constexpr int kThrowAway = 2;
        QDialog* dialog = yesNoDialog(window(), "leftSetDialog", QStringLiteral("Carry on with the set you left?"),
                                      leftSetQuestion(set), QStringLiteral("Throw it away"), QStringLiteral("Carry on"));
        // Only the button throws it away: Escape or a click beside keeps it.
        auto* away = dialog->findChild<QPushButton*>(QStringLiteral("dialogNo"));
        QObject::disconnect(away, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(away, &QPushButton::clicked, dialog, [dialog] { dialog->done(kThrowAway); });
        auto asked = awaitDialog(dialog);
        const int answer = co_await std::move(asked);
        if (!self) co_return;
        StudyApp& app = AppScope::read(self.data());
        if (answer == kThrowAway) {
            app.throwAwayLeft(set.id);
        } else if (answer == QDialog::Accepted) {
            const std::optional<Sitting> resumed = app.resumeLeft(set.id);
            PageStack* stack = PageStack::of(self.data());
            if (!resumed || !stack) co_return;
            (void)stack->replace(self->playerFor(*resumed));
            co_return;
        }
    }
    if (self) self->setFocus(Qt::OtherFocusReason);
}

QWidget* RunnerPage::emptyAppBar(QColor ink) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("emptyAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    auto* back = new PaintedButton(QStringLiteral("arrow_back"), {}, Qt::transparent, ink, 40, 20, bar);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this)) stack->pop();
            }, "back"));
    row->addWidget(back);
    row->addStretch(1);
    return bar;
}

void RunnerPage::focusRunnerKeys() { setFocus(Qt::OtherFocusReason); }

bool RunnerPage::handInOnce(const std::function<Sitting(const Sitting&)>& handIn,
                            const std::function<QWidget*(const Sitting&)>& finishedPage) {
    if (!runner_ || runner_->ending()) return false;
    runner_->setEnding();
    // The next page gets the sitting as handed in (submitted time, time-up,
    // the marking done here).
    Sitting sitting;
    bool handedIn = false;
    try {
        sitting = handIn(runner_->sitting());
        handedIn = true;
    } catch (...) {
        reportCurrentException("handing in the sitting");
    }
    if (!handedIn) {
        runner_->resume();
        markNeedsRebuild();
        focusRunnerKeys();
        return false;
    }
    PageStack* stack = PageStack::of(this);
    if (!stack) return true;
    QWidget* next = finishedPage(sitting);
    if (stack->top() != this) {
        // Never replace another page: the player's own place is gone.
        qWarning() << "question player: finished while not on top";
        spawn(settle(stack->push(next)), "finished page");
        return true;
    }
    spawn(settle(stack->replace(next)), "finished page");
    return true;
}

bool RunnerPage::runnerKeysFocused() const {
    // The window's focus, whether or not the window is active (tests run
    // offscreen).
    QWidget* focused = window()->focusWidget();
    if (focused == this || focused == nullptr) return true;
    // An option tile reached with Tab leaves the page its letters and Enter.
    return qobject_cast<LetterTile*>(focused) && isAncestorOf(focused);
}

void RunnerPage::leaveSitting() { spawn(leave(), "leave"); }

QCoro::Task<void> RunnerPage::leave() { return leaveSet(this, runner_.get()); }

void RunnerPage::reportQuestion(qint64 questionId) { spawn(qb::reportQuestion(this, questionId), "report"); }

} // namespace qb
