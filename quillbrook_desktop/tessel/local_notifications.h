#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/school/ticker.h"

#include <QDateTime>
#include <QDBusConnection>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace qb {

// A notification handed to the operating system to show at a time.
struct LocalNotification {
    int id = 0;
    QString title;
    QString body;
    QDateTime at;     // UTC
    QString payload;  // kept with it; nothing reads it back
};

// What the library is initialised with: the application's name, and for
// Windows its application user model identifier and a fixed GUID of its own
// (no icon, and no handler for a clicked notification).
struct NotificationSettings {
    QString appName = QStringLiteral("Quillbrook");
    QString appUserModelId = QStringLiteral("Talvero.Quillbrook.Desktop");
    QString guid = QStringLiteral("6f1c2a4e-8b0d-4c57-9e3a-2d5b7f61c9a8");
};

// What the notifications library throws: a refused time, a library that
// did not initialise, a failed call.
class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operating system's notifications, scheduled ahead. Until initialise()
// has answered true every other call fails with NotificationError.
class LocalNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocalNotifications() override;

    // True when the library can schedule.
    virtual QCoro::Task<bool> initialise(NotificationSettings settings) = 0;
    // Removes the scheduled or shown notification `id`; an unknown id is no
    // error.
    virtual QCoro::Task<void> cancel(int id) = 0;
    // Shows `n` at its time, also while the program is in the background;
    // a time not after now is refused with NotificationError.
    virtual QCoro::Task<void> schedule(LocalNotification n) = 0;
};

// The desktop notifications of freedesktop.org over D-Bus
// ("org.freedesktop.Notifications"), which show a notification at once: the
// schedule is kept in this process and a timer delivers each item when it
// comes due (so nothing is shown while the program is closed). The timer
// aims at the next due item and looks again at least every 30 s, so a clock
// that jumps (sleep, a time-zone change) is caught up with.
class FreedesktopNotifications final : public LocalNotifications {
    Q_OBJECT
public:
    static constexpr int kRecheckMs = 30'000;
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                      Clock& clock = Clock::system(), TickerFactory tickers = {},
                                      QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    QCoro::Task<bool> initialise(NotificationSettings settings) override;
    QCoro::Task<void> cancel(int id) override;
    QCoro::Task<void> schedule(LocalNotification n) override;

    // Shows every item that is due now, then aims the timer at the next
    // one; the timer calls it.
    void deliverDue();
    // The timer's current interval (0 when nothing is scheduled).
    int nextCheckMs() const { return interval_; }
    // The ids still waiting, earliest first.
    QList<int> waiting() const;
    // Whether the service has shown `id` (and answered with its own id).
    bool isShown(int id) const { return shown_.contains(id); }

private:
    void aim();
    void requireReady() const;

    QDBusConnection bus_;
    Clock& clock_;
    std::unique_ptr<Ticker> timer_;
    bool ready_ = false;
    QString appName_;
    int interval_ = 0;
    QMap<int, LocalNotification> waiting_;   // by id
    QHash<int, uint> shown_;                 // our id → the server's id
};

// The program's library: freedesktop notifications on the session bus.
std::unique_ptr<LocalNotifications> systemNotifications();

} // namespace qb
