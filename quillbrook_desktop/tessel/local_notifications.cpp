#include "quillbrook_desktop/tessel/local_notifications.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/core/guard.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace qb {

Q_LOGGING_CATEGORY(lcNotify, "qb.notifications")

LocalNotifications::~LocalNotifications() = default;

namespace {

constexpr int kCallTimeoutMs = 5000;

QDBusMessage method(const QString& name) {
    return QDBusMessage::createMethodCall(FreedesktopNotifications::kService, FreedesktopNotifications::kPath,
                                          FreedesktopNotifications::kService, name);
}

// Sends a call and waits for its answer (a reply or an error message).
QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message) {
    Completer<QDBusMessage> done;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [done](QDBusPendingCallWatcher* w) mutable {
        done.complete(w->reply());
        w->deleteLater();
    });
    auto answer = co_await done.future();
    if (!answer) throw NotificationError("the notification service did not answer");
    co_return *answer;
}

// Errors that mean the service itself cannot be reached.
bool unreachable(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) return false;
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, Clock& clock, TickerFactory tickers,
                                                   QObject* parent)
    : LocalNotifications(parent), bus_(std::move(bus)), clock_(clock),
      timer_(tickers ? tickers() : qtTicker()) {}

FreedesktopNotifications::~FreedesktopNotifications() { timer_->stop(); }

QCoro::Task<bool> FreedesktopNotifications::initialise(NotificationSettings settings) {
    if (!bus_.isConnected()) {
        qCInfo(lcNotify) << "no session bus: notifications are off";
        co_return false;
    }
    QPointer<FreedesktopNotifications> self(this);
    const QDBusMessage reply = co_await call(bus_, method(QStringLiteral("GetServerInformation")));
    if (!self) co_return false;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcNotify) << "no notification service:" << reply.errorMessage();
        co_return false;
    }
    appName_ = settings.appName;
    ready_ = true;
    co_return true;
}

void FreedesktopNotifications::requireReady() const {
    if (!ready_) throw NotificationError("notifications are not initialised");
}

QCoro::Task<void> FreedesktopNotifications::cancel(int id) {
    requireReady();
    waiting_.remove(id);
    aim();
    const auto shown = shown_.find(id);
    if (shown == shown_.end()) co_return;
    const uint serverId = *shown;
    shown_.erase(shown);
    QDBusMessage close = method(QStringLiteral("CloseNotification"));
    close << serverId;
    const QDBusMessage reply = co_await call(bus_, close);
    // A notification the user already closed answers with an error: only a
    // service that cannot be reached is a failure.
    if (unreachable(reply)) throw NotificationError(reply.errorMessage().toStdString());
}

QCoro::Task<void> FreedesktopNotifications::schedule(LocalNotification n) {
    requireReady();
    if (!n.at.isValid() || n.at <= clock_.nowUtc())
        throw NotificationError("a notification's time must lie in the future");
    waiting_.insert(n.id, std::move(n));
    aim();
    co_return;
}

QList<int> FreedesktopNotifications::waiting() const {
    QList<LocalNotification> items = waiting_.values();
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    QList<int> ids;
    for (const auto& n : items) ids.append(n.id);
    return ids;
}

void FreedesktopNotifications::deliverDue() {
    const QDateTime now = clock_.nowUtc();
    for (const int id : waiting()) {
        const LocalNotification n = waiting_.value(id);
        if (n.at > now) break;
        waiting_.remove(id);
        QDBusMessage notify = method(QStringLiteral("Notify"));
        notify << appName_ << shown_.value(id, 0u) << QString() << n.title << n.body << QStringList() << QVariantMap()
               << qint32(-1);
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* w) {
            const QDBusMessage reply = w->reply();
            w->deleteLater();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                shown_.insert(id, reply.arguments().first().toUInt());
            else qCWarning(lcNotify) << "a notification could not be shown:" << reply.errorMessage();
        });
    }
    aim();
}

void FreedesktopNotifications::aim() {
    const QList<int> ids = waiting();
    if (ids.isEmpty()) {
        interval_ = 0;
        timer_->stop();
        return;
    }
    const qint64 untilNext = clock_.nowUtc().msecsTo(waiting_.value(ids.first()).at);
    const int interval = int(std::clamp<qint64>(untilNext, 1, kRecheckMs));
    if (interval == interval_ && timer_->isActive()) return;
    interval_ = interval;
    QPointer<FreedesktopNotifications> self(this);
    timer_->start(interval_, [self] { if (self) self->deliverDue(); });
}

std::unique_ptr<LocalNotifications> systemNotifications() { return std::make_unique<FreedesktopNotifications>(); }

} // namespace qb
