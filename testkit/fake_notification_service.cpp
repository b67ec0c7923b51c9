#include "testkit/fake_notification_service.h"

#include <QDBusConnectionInterface>

namespace qb::test {

bool FakeNotificationService::registerOn(const QString& address) {
    connectionName_ = QStringLiteral("qb-fake-notifications");
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                            QDBusConnection::ExportAllSlots))
        return false;
    return bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationService::~FakeNotificationService() {
    if (connectionName_.isEmpty()) return;
    {
        QDBusConnection bus(connectionName_);
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    QDBusConnection::disconnectFromBus(connectionName_);
}

uint FakeNotificationService::Notify(const QString& app, uint replaces, const QString&, const QString& summary,
                                     const QString& body, const QStringList&, const QVariantMap&, int) {
    const uint id = replaces ? replaces : next_++;
    shown.append(Shown{id, app, replaces, summary, body});
    return id;
}

void FakeNotificationService::CloseNotification(uint id) { closed.append(id); }

QStringList FakeNotificationService::GetCapabilities() { return {QStringLiteral("body")}; }

QString FakeNotificationService::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("Quillbrook tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("stand-in");
}

} // namespace qb::test
