#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>


namespace qb {

class ApiClient;
class AudioPlayer;
class HeyTessel;
class MomentCard;
class ReminderClock;
class TesselPanel;
class TesselTour;

// What tests replace; the program leaves them empty.
struct TesselHostSeams {
    TickerFactory tickers;                                     // QTimer's when empty
    LifecycleSource* lifecycle = nullptr;                      // the application's when null
    std::function<std::unique_ptr<AudioPlayer>()> players;     // Qt Multimedia's when empty
    LabSleeper sleeper;                                        // a timer when empty
    QString heyBase;                                           // the data folder when empty
    std::function<std::unique_ptr<HeyTessel>(QString base)> listeners; // the program's listener when empty
    Clock* clock = nullptr;                                    // the reminder clock's; the system's when null
};

// The assistant's host around a shell. It always owns the study-reminder
// clock (whose due rules become moment cards while the assistant is there
// and nothing covers the window). With a service token it owns the
// Tessel and TesselUi (pointing TesselUi::active at its controller while it
// lives), hands the controller down through TesselScope, wakes the assistant
// 2 s after it starts (then starts the first-run tour, or fetches one
// moment 2 s later), answers the service's "refresh" with the shell's sync,
// ends hands-free talk when the window is hidden, and lays the scrim and the
// 440-px panel column, the moment card and the tour over the shell. Without a token it shows its child
// alone and does nothing else.
class TesselHost : public View {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 440;
    static constexpr int kClosedRight = -460; // the closed column's right edge
    static constexpr int kSlideMs = 420;
    static constexpr int kScrimMs = 300;
    static constexpr int kWakeMs = 2000;
    static constexpr int kHoldCheckMs = 2000;
    static constexpr int kMomentMs = 2000;

    TesselHost(ApiClient& client, bool teacher, std::function<QList<ReminderRule>()> reminders,
               std::function<QCoro::Task<void>()> sync, QWidget* child, TesselHostSeams seams = {},
               QWidget* parent = nullptr);
    ~TesselHost() override;

    // What Ctrl+J does anywhere in the window while the host shows and no
    // dialog is over it: hides the open panel, else shows the assistant.
    void toggle();

    TesselUi* ui() const { return ui_.get(); }
    HeyTessel* listener() const { return hey_.get(); }
    QWidget* child() const { return child_; }
    TesselPanel* panel() const { return panel_; }
    QWidget* scrim() const { return scrim_; }
    QWidget* column() const { return column_; }
    ReminderClock* reminderClock() const { return reminderClock_.get(); }
    MomentCard* momentCard() const { return momentCard_; }
    TesselTour* tour() const { return tour_; }
    // The scrim's current opacity (0 closed, 1 open).
    double scrimOpacity() const { return scrimOpacity_; }

    // The scrim's colour at full opacity, shared with the beside dialog.
    static QColor scrimColor();

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void wake();
    // The wake-up's work after the load: the tour or, 2 s later, a moment.
    QCoro::Task<void> wakeUp();
    void tourOrMoment();
    QCoro::Task<void> moment();
    // The reminder clock, and a rule come due.
    void startReminders();
    void ring(const ReminderRule& rule);
    // The moment card and tour layers over the panel.
    void buildCardLayers();
    void placeCardLayers();
    void place(bool animate);
    void onLifecycle(Lifecycle state);
    void watchLifecycle();

    // The wake-phrase listener: made with the controller, switched on after
    // the wake-up when the preference says so, held while the assistant
    // speaks, a hands-free conversation runs, a test is on screen or the
    // window is hidden.
    void startListener();
    void listen();
    void heard(const QString& words, const std::optional<QString>& greeting);
    void checkHolds();
    void followHolds();
    void holdWhileHidden(bool hidden);

    ApiClient& client_;
    bool teacher_;
    std::function<QList<ReminderRule>()> reminders_;
    std::function<QCoro::Task<void>()> sync_;
    QWidget* child_;
    TesselHostSeams seams_;
    std::unique_ptr<ReminderClock> reminderClock_;
    std::unique_ptr<TesselUi> ui_;
    std::unique_ptr<Ticker> wakeTimer_;
    std::unique_ptr<HeyTessel> hey_;
    std::unique_ptr<Ticker> holdTimer_;
    std::unique_ptr<LifecycleSource> ownLifecycle_;
    QPointer<LifecycleSource> lifecycle_;
    QWidget* scrim_ = nullptr;
    QWidget* column_ = nullptr;
    TesselPanel* panel_ = nullptr;
    MomentCard* momentCard_ = nullptr;
    TesselTour* tour_ = nullptr;
    double scrimOpacity_ = 0;
    double columnRight_ = kClosedRight;
    QPointer<QVariantAnimation> scrimAnimation_;
    QPointer<QVariantAnimation> slideAnimation_;
    std::optional<bool> shownOpen_;
};

// Where a tool opened from a card of the panel beside a page goes: over the
// shell, the pages above it closed (a review), or over the page itself, so
// that Back returns to it (a lesson, as its own tool links do).
enum class BesideTools { overShell, overPage };

// Opens the assistant's panel as a dialog at the right of `context`'s
// window (440 px by the window's height) over a barrier in the scrim's
// colour; a tap on the barrier, Esc or the panel's close button closes it.
// The text (if any) is asked once the assistant has loaded and `before`
// settled. Completes when the dialog closes.
QCoro::Task<void> showTesselBeside(QWidget* context, TesselUi& ui, std::optional<QString> ask,
                                   std::optional<QCoro::Task<void>> before = std::nullopt,
                                   std::optional<qint64> questionId = std::nullopt,
                                   BesideTools tools = BesideTools::overShell);

// For a widget in a panel opened by showTesselBeside: the page it was opened
// beside (null once that page is gone, or outside such a panel), and where
// the tools its cards open go.
QWidget* besidePage(const QWidget* inside);
BesideTools besideTools(const QWidget* inside);
// Closes the panel opened beside a page that holds `inside`, if any.
void closeBeside(const QWidget* inside);

} // namespace qb
