#include "quillbrook_desktop/tessel/host.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook_desktop/tessel/tour.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QApplication>
#include <QDir>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace qb {

namespace {

// The dimming layer: its colour at an opacity; a press hides the panel.
class Scrim : public QWidget {
public:
    Scrim(std::function<void()> tapped, QWidget* parent) : QWidget(parent), tapped_(std::move(tapped)) {
        setObjectName(QStringLiteral("TesselScrim"));
    }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor c = TesselHost::scrimColor();
        c.setAlphaF(c.alphaF() * opacity_);
        QPainter(this).fillRect(rect(), c);
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        guarded(tapped_, "scrim");
    }

private:
    std::function<void()> tapped_;
    double opacity_ = 0;
};

QVariantAnimation* animate(QObject* owner, double from, double to, int ms, QEasingCurve curve,
                           std::function<void(double)> apply) {
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    QObject::connect(a, &QVariantAnimation::valueChanged, owner, [apply](const QVariant& v) { apply(v.toDouble()); });
    a->start(QAbstractAnimation::DeleteWhenStopped);
    return a;
}

} // namespace

QColor TesselHost::scrimColor() { return QColor(0x0E, 0x14, 0x38, 0x59); }

TesselHost::TesselHost(ApiClient& client, bool teacher, std::function<QList<ReminderRule>()> reminders,
                       std::function<QCoro::Task<void>()> sync, QWidget* child, TesselHostSeams seams, QWidget* parent)
    : View(parent), client_(client), teacher_(teacher), reminders_(std::move(reminders)), sync_(std::move(sync)),
      child_(child), seams_(std::move(seams)) {
    setObjectName(QStringLiteral("TesselHost"));
    child_->setParent(this);
    startReminders();
    if (!client_.token()) return; // the shell alone

    auto* tessel = new Tessel(client_);
    ui_ = std::make_unique<TesselUi>(tessel, teacher_);
    if (seams_.players) ui_->setPlayerFactory(seams_.players);
    if (seams_.sleeper) ui_->setSleeper(seams_.sleeper);
    QPointer<TesselHost> self(this);
    tessel->onRefresh = [self](const QStringList&) {
        if (self && self->sync_) runAssistantChain(self->sync_(), "sync");
    };
    TesselUi::setActive(ui_.get());
    startListener();
    ui_->shellContext = child_;
    TesselScope::provide(this, ui_.get());

    scrim_ = new Scrim([this] { if (ui_) ui_->hide(); }, this);
    scrim_->hide();
    column_ = new QWidget(this);
    column_->setObjectName(QStringLiteral("TesselColumn"));
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new TesselPanel(*ui_, std::nullopt, {}, column_);
    layout->addWidget(panel_);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), column_);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, guard([this](auto&&...) { if (ui_) ui_->hide(); }, "Esc"));
    // Ctrl+J, repeats included, from anywhere in the window while the host
    // shows: the focus may be on the shell, in the panel or on no widget at
    // all (a dialog that closed, a page rebuilt under it). A dialog over the
    // window keeps its keys.
    auto* ctrlJ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    ctrlJ->setContext(Qt::WindowShortcut);
    ctrlJ->setAutoRepeat(true);
    connect(ctrlJ, &QShortcut::activated, this, guard([this](auto&&...) {
                if (!dialogShownOver(window())) toggle();
            }, "Ctrl+J"));
    column_->hide();
    buildCardLayers();
    watch(ui_.get());
    watch(tessel);

    wakeTimer_ = seams_.tickers ? seams_.tickers() : qtTicker();
    wakeTimer_->start(kWakeMs, [this] {
        wakeTimer_->stop();
        wake();
    });
    markNeedsRebuild();
}

TesselHost::~TesselHost() {
    delete scrimAnimation_.data();
    delete slideAnimation_.data();
    wakeTimer_.reset();
    holdTimer_.reset();
    reminderClock_.reset();
    if (lifecycle_) lifecycle_->disconnect(this);
    ownLifecycle_.reset();
    if (!ui_) return;
    ui_->disconnect(this);
    ui_->tessel().onRefresh = nullptr;
    hey_.reset(); // clears HeyTessel::active when it is this one
    if (TesselUi::active() == ui_.get()) TesselUi::setActive(nullptr);
    delete tour_;
    delete momentCard_;
    delete panel_;
    panel_ = nullptr;
    ui_.reset();
}

void TesselHost::toggle() {
    if (!ui_) return;
    if (ui_->open()) ui_->hide();
    else ui_->show();
}

void TesselHost::wake() {
    if (ui_) runAssistantChain(wakeUp(), "assistant wake");
}

QCoro::Task<void> TesselHost::wakeUp() {
    QPointer<TesselHost> self(this);
    auto load = ui_->tessel().load();
    co_await std::move(load);
    if (!self || !ui_) co_return;
    const Tessel& t = ui_->tessel();
    // Unavailable or offline: no listener, no tour, no moment, for as long
    // as this host lives.
    if (!t.available() || t.offline()) co_return;
    listen();
    tourOrMoment();
}

void TesselHost::tourOrMoment() {
    const Tessel& t = ui_->tessel();
    if (!t.toured() && !t.tour().isEmpty()) {
        // No moment is fetched while this host lives.
        ui_->setTouring(true);
        return;
    }
    wakeTimer_->start(kMomentMs, [this] {
        wakeTimer_->stop();
        runAssistantChain(moment(), "assistant moment");
    });
}

QCoro::Task<void> TesselHost::moment() {
    if (!ui_ || ui_->open() || ui_->touring()) co_return;
    QPointer<TesselHost> self(this);
    auto fetch = ui_->tessel().moment();
    std::optional<TesselMoment> moment = co_await std::move(fetch);
    if (!self || !ui_ || !moment || ui_->open()) co_return;
    ui_->showMoment(std::move(moment));
}

// ---- Reminders --------------------------------------------------------------------------

void TesselHost::startReminders() {
    QPointer<TesselHost> self(this);
    reminderClock_ = std::make_unique<ReminderClock>(
        [self](const ReminderRule& rule) { if (self) self->ring(rule); }, reminders_,
        seams_.clock ? *seams_.clock : Clock::system(), seams_.tickers);
    reminderClock_->start();
}

void TesselHost::ring(const ReminderRule& rule) {
    if (!ui_ || ui_->open() || ui_->touring()) return;
    if (StudyApp* study = AppScope::maybeRead(this); study && study->examOnScreen()) return;
    TesselMoment moment;
    moment.id = 0; // never reported, never spoken
    moment.mood = tessel_mood::warm;
    moment.title = rule.title;
    moment.body = rule.body.value_or(QString());
    if (const auto card = rule.card()) moment.actions.append(TesselCard::fromJson(*card));
    ui_->showMoment(std::move(moment));
}

// ---- The moment card and the tour -------------------------------------------------------

void TesselHost::buildCardLayers() {
    momentCard_ = new MomentCard(*ui_, this);
    momentCard_->show();
}

void TesselHost::placeCardLayers() {
    if (!ui_) return;
    momentCard_->raise();
    if (ui_->touring() && !tour_) {
        tour_ = new TesselTour(*ui_, this);
        tour_->setGeometry(rect());
        tour_->show();
    } else if (!ui_->touring() && tour_) {
        // Removed after this turn: the tour's own button may be what ended it.
        tour_->hide();
        tour_->deleteLater();
        tour_ = nullptr;
    }
    if (tour_) {
        tour_->setGeometry(rect());
        tour_->raise();
    }
}

void TesselHost::showEvent(QShowEvent* event) {
    View::showEvent(event);
    watchLifecycle();
}

void TesselHost::watchLifecycle() {
    if (!ui_ || lifecycle_) return;
    if (seams_.lifecycle) {
        lifecycle_ = seams_.lifecycle;
    } else {
        ownLifecycle_ = std::make_unique<AppLifecycle>(window());
        lifecycle_ = ownLifecycle_.get();
    }
    connect(lifecycle_, &LifecycleSource::changed, this, guard([this](Lifecycle s) { onLifecycle(s); }, "lifecycle"));
}

void TesselHost::onLifecycle(Lifecycle state) {
    const bool hidden = state == Lifecycle::hidden || state == Lifecycle::paused;
    holdWhileHidden(hidden);
    if (hidden && ui_) ui_->endConversation();
}

// ---- The wake-phrase listener ------------------------------------------------------

namespace {

// The application's data folder, where the listener keeps its bundle.
QString heyDataFolder() {
    QString root = qEnvironmentVariable("LOCALAPPDATA");
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty()) root = QDir::tempPath();
    return QDir(root).filePath(QStringLiteral("Quillbrook"));
}

} // namespace

void TesselHost::startListener() {
    const QString base = seams_.heyBase.isEmpty() ? heyDataFolder() : seams_.heyBase;
    hey_ = seams_.listeners ? seams_.listeners(base) : std::make_unique<HeyTessel>(base);
    hey_->onHeard = [this](QString words, std::optional<QString> greeting) { heard(words, greeting); };
    HeyTessel::setActive(hey_.get());
    connect(ui_.get(), &Notifier::changed, this, guard([this] { followHolds(); }, "listener holds"));
    // The test check runs for the host's whole life, so a listener switched
    // on later from the settings is held during a test all the same.
    holdTimer_ = seams_.tickers ? seams_.tickers() : qtTicker();
    holdTimer_->start(kHoldCheckMs, guard([this] { checkHolds(); }, "listener hold check"));
}

void TesselHost::checkHolds() {
    if (!hey_) return;
    const StudyApp* study = AppScope::maybeRead(this);
    const bool exam = study && study->examOnScreen();
    hey_->hold(QStringLiteral("exam"), exam);
    if (exam && ui_) ui_->endConversation();
    hey_->rearm();
}

void TesselHost::followHolds() {
    if (!hey_ || !ui_) return;
    hey_->hold(QStringLiteral("speaking"), ui_->saying() || ui_->playing());
    hey_->hold(QStringLiteral("conversation"), ui_->conversation());
}

void TesselHost::holdWhileHidden(bool hidden) {
    if (hey_) hey_->hold(QStringLiteral("hidden"), hidden);
}

void TesselHost::listen() {
    if (!hey_ || !ui_) return;
    DeskPrefs* prefs = PrefsScope::maybeRead(this);
    const bool on = prefs && prefs->heyTessel();
    if (on && hey_->crashedLastTime()) {
        // The last start never finished: off for good until switched on again.
        prefs->update({.heyTessel = false});
        hey_->setMessage(QStringLiteral(
            "\"Hey Tessel\" stopped after a problem on this computer, so it is off. Switch it on to try again."));
        return;
    }
    if (!on || !ui_->tessel().available()) return;
    spawn(hey_->enable(), "wake listener");
}

void TesselHost::heard(const QString& words, const std::optional<QString>& greeting) {
    if (!ui_) return;
    const Tessel& t = ui_->tessel();
    if (!t.available() || t.thinking() || ui_->conversation()) return;
    ui_->show();
    ui_->startConversation();
    const qsizetype count = words.split(u' ', Qt::SkipEmptyParts).size();
    QString text;
    if (count < 2) {
        if (!greeting) {
            // Nothing to send yet: the panel records the question.
            QPointer<TesselUi> ui(ui_.get());
            QTimer::singleShot(0, this, guard([ui] {
                                   if (ui && ui->onHandsFree) ui->onHandsFree();
                               }, "hands-free"));
            return;
        }
        text = *greeting + QStringLiteral(", ") + t.name() + u'!';
    } else {
        text = greeting ? *greeting + QStringLiteral(", ") + t.name() + QStringLiteral("! ") + words : words;
    }
    runAssistantChain(ui_->send(text, std::nullopt, true), "wake question");
}

void TesselHost::rebuild() {
    if (!ui_) return;
    const bool motion = PrefsScope::motionIfProvided(this);
    place(motion);
}

void TesselHost::place(bool motion) {
    const bool open = ui_->open();
    const bool changed = !shownOpen_ || *shownOpen_ != open;
    const bool first = !shownOpen_;
    shownOpen_ = open;

    // The closed panel stays laid out off-screen once the assistant loaded,
    // so what was typed and the hands-free hook live on.
    column_->setVisible(open || ui_->tessel().loaded());
    column_->setEnabled(open);
    scrim_->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    if (changed) {
        const double toScrim = open ? 1 : 0;
        const double toRight = open ? 0 : kClosedRight;
        delete scrimAnimation_.data();
        delete slideAnimation_.data();
        if (first) {
            scrimOpacity_ = toScrim;
            columnRight_ = toRight;
        } else {
            QPointer<TesselHost> self(this);
            scrimAnimation_ = animate(this, scrimOpacity_, toScrim, kScrimMs, QEasingCurve::Linear, [this](double v) {
                scrimOpacity_ = v;
                static_cast<Scrim*>(scrim_)->setOpacity(v);
                scrim_->setVisible(v > 0);
            });
            if (motion) {
                slideAnimation_ = animate(this, columnRight_, toRight, kSlideMs, QEasingCurve::OutCubic, [this](double v) {
                    columnRight_ = v;
                    column_->move(int(width() - kPanelWidth - v), 0);
                });
            } else {
                columnRight_ = toRight;
            }
        }
        if (open) {
            QPointer<TesselPanel> panel(panel_);
            QMetaObject::invokeMethod(this, [panel] { if (panel && panel->isEnabled()) panel->setFocus(); }, Qt::QueuedConnection);
        } else if (child_->isVisible() && column_->isAncestorOf(QApplication::focusWidget())) {
            child_->setFocus();
        }
    }
    static_cast<Scrim*>(scrim_)->setOpacity(scrimOpacity_);
    scrim_->setVisible(scrimOpacity_ > 0);
    scrim_->setGeometry(rect());
    column_->setGeometry(int(width() - kPanelWidth - columnRight_), 0, kPanelWidth, height());
    scrim_->raise();
    column_->raise();
    placeCardLayers();
}

void TesselHost::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    child_->setGeometry(rect());
    if (ui_) {
        scrim_->setGeometry(rect());
        column_->setGeometry(int(width() - kPanelWidth - columnRight_), 0, kPanelWidth, height());
        placeCardLayers();
    }
}

// ---- Beside a page -------------------------------------------------------------

namespace {

class BesideLayer : public QWidget {
public:
    BesideLayer(QWidget* window, TesselUi& ui, bool motion, QWidget* page, BesideTools tools)
        : QWidget(window), page_(page), tools_(tools) {
        setObjectName(QStringLiteral("TesselBeside"));
        setAccessibleName(QStringLiteral("Close ") + ui.tessel().name());
        TesselScope::provide(this, &ui);
        panel_ = new TesselPanel(ui, std::nullopt, [this] { close(); }, this);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        esc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(esc, &QShortcut::activated, this, [this] { close(); });
        // The layer lives in the window, above the host that owns the
        // controller: when the host and its session go (a sign-out), the
        // layer goes with them at once, before anything can type into it.
        connect(&ui, &QObject::destroyed, this, [this] {
            closing_ = true;
            hide();
            delete panel_;
            panel_ = nullptr;
            deleteLater();
        });
        window->installEventFilter(this);
        setGeometry(window->rect());
        show();
        raise();
        const int x = width() - TesselHost::kPanelWidth;
        if (motion) {
            panel_->setGeometry(x + TesselHost::kPanelWidth, 0, TesselHost::kPanelWidth, height());
            QPointer<TesselPanel> panel(panel_);
            animate(this, 1.0, 0.0, TesselHost::kSlideMs, QEasingCurve::OutCubic, [this, panel](double v) {
                if (panel) panel->move(int(width() - TesselHost::kPanelWidth * (1 - v)), 0);
            });
        } else {
            panel_->setGeometry(x, 0, TesselHost::kPanelWidth, height());
        }
        panel_->show();
        panel_->setFocus();
    }

    void close() {
        if (closing_) return;
        closing_ = true;
        hide();
        deleteLater();
    }
    TesselPanel* panel() const { return panel_; }
    QWidget* page() const { return page_; }
    BesideTools tools() const { return tools_; }

    // The layer that holds `inside`, or null.
    static BesideLayer* holding(const QWidget* inside) {
        for (const QWidget* w = inside; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("TesselBeside"))
                if (auto* layer = dynamic_cast<const BesideLayer*>(w)) return const_cast<BesideLayer*>(layer);
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TesselHost::scrimColor()); }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        close();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            if (panel_) panel_->setGeometry(width() - TesselHost::kPanelWidth, 0, TesselHost::kPanelWidth, height());
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    TesselPanel* panel_;
    QPointer<QWidget> page_;
    BesideTools tools_;
    bool closing_ = false;
};

} // namespace

QWidget* besidePage(const QWidget* inside) {
    BesideLayer* layer = BesideLayer::holding(inside);
    return layer ? layer->page() : nullptr;
}

BesideTools besideTools(const QWidget* inside) {
    BesideLayer* layer = BesideLayer::holding(inside);
    return layer ? layer->tools() : BesideTools::overShell;
}

void closeBeside(const QWidget* inside) {
    if (BesideLayer* layer = BesideLayer::holding(inside)) layer->close();
}

QCoro::Task<void> showTesselBeside(QWidget* context, TesselUi& ui, std::optional<QString> ask,
                                   std::optional<QCoro::Task<void>> before,
                                   std::optional<qint64> questionId, BesideTools tools) {
    const bool motion = PrefsScope::motionIfProvided(context);
    ui.askWhenReady(std::move(ask), std::move(before), questionId);
    auto* layer = new BesideLayer(context->window(), ui, motion, context, tools);
    Completer<bool> closed;
    QObject::connect(layer, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    co_await closed.future();
}

} // namespace qb
