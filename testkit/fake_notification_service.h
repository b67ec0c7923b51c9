#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qb::test {

// A stand-in desktop notification service ("org.freedesktop.Notifications")
// on a connection of its own to a bus: it records what it is asked to show
// and close, and shows nothing.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id;
        QString app;
        uint replaces;
        QString summary;
        QString body;
    };

    // Connects to the bus at `address` and takes the service's name; false
    // when that failed.
    bool registerOn(const QString& address);
    ~FakeNotificationService() override;

    QList<Shown> shown;
    QList<uint> closed;

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    QString connectionName_;
    uint next_ = 1;
};

} // namespace qb::test
