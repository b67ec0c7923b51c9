#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/wiring.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/scope_links.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/exam_server/server_sign_in_card.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/proctor/desktop_frame_source.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/subjects/study_guide_page.h"
#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/tour.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook_desktop/data/sync_age_scope.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/update/update_card.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/splash_screen.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

// Each screen the root puts up, as it does; off unless asked for
// (QT_LOGGING_RULES="qb.screens.info=true"), as bench/first_window_bench does.
Q_LOGGING_CATEGORY(lcScreens, "qb.screens", QtWarningMsg)

namespace {

QCoro::Task<void> syncStudy(QPointer<StudyApp> app) {
    if (app) co_await app->sync();
}

QCoro::Task<void> syncTeacher(QPointer<TeacherApp> app) {
    if (app) co_await app->sync(false);
}

} // namespace


namespace {

class QtSplashTimer : public SplashTimer {
public:
    QtSplashTimer() { timer_.setSingleShot(true); }
    void start(int ms, std::function<void()> fire) override {
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [fire = std::move(fire)] { guarded(fire, "splash"); });
        timer_.start(ms);
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
};

// What a failed start shows: the sentence and a way to try again.
class StartFailedScreen : public QWidget {
public:
    // `reset`, when given, is offered beside "Try again".
    StartFailedScreen(const QString& message, std::function<void()> retry, std::function<void()> reset,
                      QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("StartFailed"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
        setPalette(pal);
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        auto* title = new StyledLabel(QStringLiteral("Quillbrook could not start"), Qb::h1(), this);
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        column->addSpacing(12);
        auto* text = new StyledLabel(message, Qb::text(), this);
        text->setObjectName(QStringLiteral("startFailure"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        text->setMaximumWidth(520);
        // In a row of its own, not aligned in the column: an aligned item
        // is given its one-line size hint, and the sentence would stop after
        // its first line.
        auto* textRow = new QHBoxLayout();
        textRow->addStretch(1);
        textRow->addWidget(text, 1);
        textRow->addStretch(1);
        column->addLayout(textRow);
        column->addSpacing(20);
        auto* again = new QPushButton(QStringLiteral("Try again"), this);
        again->setObjectName(QStringLiteral("tryAgain"));
        setButtonKind(again, ButtonKind::filled);
        again->setMinimumHeight(44);
        connect(again, &QPushButton::clicked, this, guard([retry = std::move(retry)](auto&&...) { retry(); }, "retry"));
        column->addWidget(again, 0, Qt::AlignHCenter);
        if (reset) {
            column->addSpacing(10);
            auto* resetButton = new QPushButton(QStringLiteral("Reset the saved sign-ins"), this);
            resetButton->setObjectName(QStringLiteral("resetSignIns"));
            resetButton->setMinimumHeight(44);
            connect(resetButton, &QPushButton::clicked, this,
                    guard([reset = std::move(reset)](auto&&...) { reset(); }, "reset sign-ins"));
            column->addWidget(resetButton, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
    }
};

} // namespace

std::unique_ptr<SplashTimer> makeQtSplashTimer() { return std::make_unique<QtSplashTimer>(); }

// ---- DeskApp -------------------------------------------------------------------

DeskApp::DeskApp(AccountManager& accounts, DeskPrefs& prefs, int splashMs, std::unique_ptr<SplashTimer> timer,
                 const Clock& clock, QWidget* parent)
    : View(parent), accounts_(accounts), prefs_(prefs), clock_(clock),
      timer_(timer ? std::move(timer) : makeQtSplashTimer()) {
    setObjectName(QStringLiteral("DeskApp"));
    setWindowTitle(QStringLiteral("Quillbrook"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(p);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);

    wireScreens(clock_);
    // The host puts this view inside its own window: whatever is laid over
    // that window finds the scopes here.
    markRootView(this);
    PrefsScope::provide(this, &prefs_);
    // The slot exists from the start, so the views below follow the updater
    // handed down later.
    UpdateScope::provide(this, nullptr);
    AccountScope::provide(this, &accounts_);
    provideSessions();
    // The preference replaces the system's text scale.
    followPrefsTextScale(&prefs_);
    watch(&accounts_);
    watch(&prefs_);
    makeFrame();
    timer_->start(splashMs, [this] { endSplash(); });
}

DeskApp::~DeskApp() { timer_->cancel(); }

void DeskApp::provideUpdater(Updater* updater) { UpdateScope::provide(this, updater); }

void DeskApp::endSplash() {
    splashing_ = false;
    if (root_) root_->markNeedsRebuild();
}

void DeskApp::rebuild() {
    // Signing out takes the account's study reminders off this computer, so
    // the next person at a shared computer sees none of them.
    const bool open = accounts_.state() == AccountState::student || accounts_.state() == AccountState::teacher;
    if (sessionOpen_ && !open) {
        spawn(ReminderClock::cancelAll(), "cancelling reminders");
        // Nor does the next person's file chooser open where this one's was.
        FileChooser::forgetLastFolder();
        // Nor the calculator's working.
        CalculatorTool::forgetWorking();
        // The pages the session pushed over its shell (a tool, a lesson, a
        // result) go with it: the sign-in page is never left under them.
        if (stack_) stack_->popUntilFirst();
    }
    sessionOpen_ = open;
    provideSessions();
    if (accounts_.generation() != frameGeneration_) makeFrame();
}

void DeskApp::provideSessions() {
    StudyApp* study = accounts_.studyApp();
    const bool stale = syncAge_ && (syncAgeOf_.isNull() || syncAgeOf_.data() != study);
    if (stale || (study && !syncAge_)) {
        // The new one is handed down before the old one goes.
        std::unique_ptr<SyncAge> old = std::move(syncAge_);
        syncAgeOf_ = study;
        if (study)
            syncAge_ = std::make_unique<SyncAge>(
                *study, [app = QPointer<StudyApp>(study)] { return app ? app->lastSyncedAt() : std::nullopt; },
                clock_, qtTicker);
        SyncAgeScope::provide(this, syncAge_.get());
    }
    AppScope::provide(this, study);
    TeacherScope::provide(this, accounts_.teacherApp());
}

void DeskApp::makeFrame() {
    frameGeneration_ = accounts_.generation();
    delete stack_;
    auto* stack = new PageStack(this);
    stack->setObjectName(QStringLiteral("frame"));
    stack->setMotion([this] { return PrefsScope::motion(this); });
    stack_ = stack;
    auto* root = new RootView(*this);
    root_ = root;
    (void)stack->push(root);
    layout_->addWidget(stack);
    // Proctoring pictures of the application's own view are taken of this.
    DesktopFrameSource::screenKey().attach(stack);
}

QCoro::Task<void> DeskApp::startAccounts() { return runStart(false); }

QCoro::Task<void> DeskApp::resetAccounts() { return runStart(true); }

QCoro::Task<void> DeskApp::runStart(bool reset) {
    if (starting_) co_return;
    starting_ = true;
    startFailure_.reset();
    startResettable_ = false;
    if (root_) root_->markNeedsRebuild();
    QPointer<DeskApp> self(this);
    std::optional<QString> failure;
    bool resettable = false;
    try {
        auto start = reset ? accounts_.resetSignIns() : accounts_.start();
        co_await std::move(start);
    } catch (const DeviceKeyNotGivenException& e) {
        failure = e.message();
        resettable = true;
    } catch (const QbException& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) qWarning("start: %s", qPrintable(*failure));
    if (!self) co_return;
    starting_ = false;
    startFailure_ = failure;
    startResettable_ = resettable;
    if (root_) root_->markNeedsRebuild();
}

QString DeskApp::screenKey() const { return root_ ? root_->key() : QString(); }
QWidget* DeskApp::screen() const { return root_ ? root_->screen() : nullptr; }
QWidget* DeskApp::overlay() const { return root_ ? root_->overlay() : nullptr; }
bool DeskApp::crossFading() const { return root_ && root_->crossFading(); }

// ---- RootView ------------------------------------------------------------------

RootView::RootView(DeskApp& app, QWidget* parent) : View(parent), app_(app), overlay_(new QWidget(this)) {
    setObjectName(QStringLiteral("Root"));
    overlay_->setObjectName(QStringLiteral("overlay"));
    auto* cards = new QVBoxLayout(overlay_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    cards->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    cards->addWidget(new ServerSignInCard(overlay_), 0, Qt::AlignRight);
    cards->addWidget(new UpdateCard(overlay_), 0, Qt::AlignRight);
    // A card that comes, goes or grows moves the column.
    overlay_->installEventFilter(this);
    overlay_->hide();
    markNeedsRebuild();
}

QString RootView::wantedKey() {
    AccountManager& accounts = AccountScope::of(this);
    StudyApp* study = AppScope::maybeOf(this);
    if (app_.startFailure_ && accounts.state() == AccountState::loading) return QStringLiteral("failed");
    if (app_.splashing_ || accounts.state() == AccountState::loading) return QStringLiteral("loading");
    switch (accounts.state()) {
    case AccountState::signedOut: return QStringLiteral("signed-out");
    case AccountState::teacher: return QStringLiteral("teacher");
    case AccountState::student:
        if (!study) return QStringLiteral("loading");
        switch (study->phase()) {
        case Phase::ready: return QStringLiteral("student");
        case Phase::signedOut: return QStringLiteral("signed-out");
        case Phase::loading: return QStringLiteral("loading");
        }
        break;
    case AccountState::loading: break;
    }
    return QStringLiteral("loading");
}

// The tools catalogue as the top bar's search offers it: a chosen row opens
// the tool in its host, as the Tools grid does, with its demonstrations and
// the assistant beside it.
static QList<SearchTool> searchTools() {
    QList<SearchTool> out;
    for (const ToolInfo& tool : tools()) {
        const ToolInfo* row = &tool;  // the catalogue lives as long as the process
        out.append(SearchTool{tool.title, tool.subject, QColor::fromRgba(tool.colour), tool.icon,
                              [row](const QString& query) { return row->matches(query); },
                              [row] { return row->route(); }});
    }
    return out;
}

QWidget* RootView::makeScreen(const QString& key) {
    if (key == QLatin1String("signed-out")) return new SignInPage;
    if (key == QLatin1String("teacher")) {
        // The assistant's host around the teacher window; a reply that asks
        // for fresh data syncs without the packs.
        auto* shell = new TeacherShell;
        TeacherApp* teacher = TeacherScope::maybeRead(this);
        if (!teacher) return shell;
        QPointer<TeacherApp> app(teacher);
        auto* host = new TesselHost(
            teacher->api(), true, [app] { return app ? app->reminders() : QList<ReminderRule>(); },
            [app] { return syncTeacher(app); }, shell);
        host->setObjectName(QStringLiteral("TeacherHost"));
        host->setFocusPolicy(shell->focusPolicy());
        host->setFocusProxy(shell);
        return host;
    }
    if (key == QLatin1String("student")) {
        // The assistant's host around the shell; without a service token it
        // shows the shell alone and Ctrl+J does nothing.
        auto* shell = new Shell(app_.clock());
        shell->setTools(searchTools());
        StudyApp* study = AppScope::maybeRead(this);
        if (!study) return shell;
        QPointer<StudyApp> app(study);
        auto* host = new TesselHost(
            study->api(), false, [app] { return app ? app->reminders() : QList<ReminderRule>(); },
            [app] { return syncStudy(app); }, shell);
        host->setFocusPolicy(shell->focusPolicy());
        host->setFocusProxy(shell);
        return host;
    }
    if (key == QLatin1String("failed")) {
        QPointer<DeskApp> app(&app_);
        std::function<void()> reset;
        if (app_.startResettable_)
            reset = [app] {
                if (app) spawn(app->resetAccounts(), "reset sign-ins");
            };
        return new StartFailedScreen(app_.startFailure_.value_or(QString()), [app] {
            if (app) spawn(app->startAccounts(), "start");
        }, std::move(reset), nullptr);
    }
    return new SplashScreen(QString::fromUtf8(kDeskVersion));
}

void RootView::rebuild() {
    const QString key = wantedKey();
    if (key == key_ && screen_) return;
    const bool animate = screen_ && !key_.isEmpty() && PrefsScope::motion(this);
    QPixmap before;
    if (animate && screen_->isVisible()) before = screen_->grab();
    delete screen_;
    key_ = key;
    QWidget* screen = makeScreen(key);
    screen->setParent(this);
    screen->setGeometry(rect());
    screen->show();
    screen_ = screen;
    overlay_->setVisible(key != QLatin1String("loading"));
    overlay_->raise();
    placeOverlay();
    if (!before.isNull()) {
        // The old screen fades out over the new one.
        delete ghost_;
        auto* ghost = new QLabel(this);
        ghost_ = ghost;
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost->setPixmap(before);
        ghost->setGeometry(rect());
        auto* effect = new QGraphicsOpacityEffect(ghost);
        ghost->setGraphicsEffect(effect);
        ghost->show();
        ghost->raise();
        auto* fade = new QPropertyAnimation(effect, "opacity", ghost);
        fade->setDuration(DeskApp::kCrossFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, ghost, &QObject::deleteLater);
        fade->start();
    }
    if (screen_->focusPolicy() != Qt::NoFocus) screen_->setFocus();
    qCInfo(lcScreens).noquote() << "screen" << key;
}

void RootView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (screen_) screen_->setGeometry(rect());
    placeOverlay();
}

bool RootView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == overlay_ && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, [this] { placeOverlay(); }, Qt::QueuedConnection);
    return View::eventFilter(watched, event);
}

void RootView::placeOverlay() {
    overlay_->adjustSize();
    const QSize size = overlay_->sizeHint().expandedTo(QSize(1, 1));
    overlay_->setGeometry(width() - 24 - size.width(), height() - 24 - size.height(), size.width(), size.height());
}

} // namespace qb
