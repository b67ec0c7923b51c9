#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook_desktop/tessel/local_notifications.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// Turns the session's study reminders into notifications of the operating
// system, planned ahead, and into rings in the program: every 30 s each rule
// whose ring time has passed since the last check is handed to the ring
// callback once.
//
// The notifications library is one per process, initialised once and shared
// by every clock (a sign-out and the next sign-in make a new clock that
// reschedules the same ids). The clock owns the ids 1000-1119 and no others.
class ReminderClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckMs = 30'000;
    static constexpr int kFirstId = 1000;
    static constexpr int kIds = 120;
    static constexpr int kLeadSecs = 60;   // nothing is scheduled closer than this
    static constexpr int kHorizonDays = 14;
    static inline const QString kNoBody = QStringLiteral("Open Quillbrook to start.");

    using Rules = std::function<QList<ReminderRule>()>;
    using Ring = std::function<void(const ReminderRule&)>;

    ReminderClock(Ring onRing, Rules rules, Clock& clock = Clock::system(), TickerFactory tickers = {},
                  QObject* parent = nullptr);
    ~ReminderClock() override;

    // Starts the 30-s check and plans once at once.
    void start();
    // Rings what came due since the last check, then plans again (not
    // awaited).
    void check();

    // The plan's signature: the local day of the month, a blank, and each
    // rule's uuid, title, time, repeat, days and end date (";" between rules).
    static QString signature(const QList<ReminderRule>& rules, const QDate& localToday);

    // The process's library: the system's unless a test set another. Setting
    // one (or none, for the system's) starts its initialisation afresh.
    static LocalNotifications& library();
    static void setLibrary(std::unique_ptr<LocalNotifications> library);
    // Cancels the clock's ids, when the library has been initialised; for a
    // sign-out, so the next person at the computer sees no reminder of the
    // last account. Failures are logged.
    static QCoro::Task<void> cancelAll();

    // The signature last handed to the library (none before the first plan,
    // or after a failed one).
    const std::optional<QString>& planned() const { return planned_; }

private:
    QCoro::Task<void> plan();
    static QCoro::Task<bool> ready();
    static QCoro::Task<void> cancelIds();

    Ring onRing_;
    Rules rules_;
    Clock& clock_;
    TickerFactory tickers_;
    std::unique_ptr<Ticker> timer_;
    QDateTime lastCheck_;
    std::optional<QString> planned_;
};

} // namespace qb
