// KeystoreSecrets against a real Secret Service: gnome-keyring-daemon,
// unlocked, on a private D-Bus session bus that this test starts and stops.
// Nothing touches the desktop session of whoever runs the tests.
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/crypto/keystore_secrets.h"

#include "testkit/async.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace qb {
namespace {

using test::runTask;

// A private session bus with no service activation, so the keyring answers
// only once this test starts it.
class PrivateBus {
public:
    ~PrivateBus() {
        stop(keyring_);
        stop(bus_);
    }

    // Each returns an empty text on success, else why it could not start.
    QString startBus() {
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return QStringLiteral("dbus-daemon is not installed");
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the bus configuration");
        file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        bus_.setProgram(daemon);
        bus_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        bus_.start();
        if (!bus_.waitForStarted(5000)) return QStringLiteral("dbus-daemon did not start");
        if (!test::waitUntil([&] { return bus_.canReadLine() || bus_.state() != QProcess::Running; }, 5000) ||
            !bus_.canReadLine())
            return QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(bus_.readAllStandardError());
        address_ = QString::fromLatin1(bus_.readLine().trimmed());
        return {};
    }

    QString startKeyring() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty()) return QStringLiteral("gnome-keyring-daemon is not installed");
        const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        if (sender.isEmpty()) return QStringLiteral("dbus-send is not installed");
        QDir root(dir_.path());
        for (const char* sub : {"home", "data", "config", "run"}) root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        keyring_.setProcessEnvironment(env);
        keyring_.setProgram(daemon);
        // --unlock reads a password from standard input and creates the login
        // keyring with it, which then is the default collection.
        keyring_.setArguments({QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                               QStringLiteral("--foreground")});
        keyring_.start();
        if (!keyring_.waitForStarted(5000)) return QStringLiteral("gnome-keyring-daemon did not start");
        keyring_.write("qb-test-keyring");
        keyring_.closeWriteChannel();

        // Ready when the default collection exists.
        const bool ready = test::waitUntil(
            [&] {
                QProcess ask;
                ask.setProcessEnvironment(env);
                ask.start(sender, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                   QStringLiteral("--dest=org.freedesktop.secrets"),
                                   QStringLiteral("/org/freedesktop/secrets"),
                                   QStringLiteral("org.freedesktop.Secret.Service.ReadAlias"),
                                   QStringLiteral("string:default")});
                ask.waitForFinished(2000);
                return ask.readAllStandardOutput().contains("/collection/");
            },
            10000);
        if (!ready)
            return QStringLiteral("the keyring did not answer: ") +
                   QString::fromLocal8Bit(keyring_.readAllStandardError()).trimmed();
        return {};
    }

    const QString& address() const { return address_; }

private:
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess keyring_;
    QString address_;
};

// The checks run in a child process of this test program: the Secret
// Service client library keeps one session-bus connection per process, and
// ends the process when that bus goes away, so the bus must outlive every
// process that used it.
constexpr const char* kPhase = "QB_KEYSTORE_TEST_PHASE";
constexpr const char* kService = "QB_KEYSTORE_TEST_SERVICE";

void noKeyringPhase(KeystoreSecrets& secrets) {
    try {
        runTask(secrets.write(QStringLiteral("db_key"), QStringLiteral("c2VjcmV0")));
        ADD_FAILURE() << "a write with no keyring succeeded";
    } catch (const SecretsException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This computer's credential store did not answer. Start or unlock the "
                                              "system keyring, then try again."));
    }
    try {
        runTask(secrets.read(QStringLiteral("db_key")));
        ADD_FAILURE() << "a read with no keyring succeeded";
    } catch (const SecretsException&) {
    }
}

void keyringPhase(KeystoreSecrets& secrets) {
    EXPECT_EQ(runTask(secrets.read(QStringLiteral("db_key"))), std::nullopt);
    runTask(secrets.write(QStringLiteral("db_key"), QStringLiteral("Zmlyc3Q=")));
    EXPECT_EQ(runTask(secrets.read(QStringLiteral("db_key"))), QStringLiteral("Zmlyc3Q="));
    runTask(secrets.write(QStringLiteral("db_key"), QStringLiteral("c2Vjb25k")));
    EXPECT_EQ(runTask(secrets.read(QStringLiteral("db_key"))), QStringLiteral("c2Vjb25k"));
    runTask(secrets.write(QStringLiteral("db_key"), std::nullopt));
    EXPECT_EQ(runTask(secrets.read(QStringLiteral("db_key"))), std::nullopt);
    // Removing what is not there is not a failure.
    runTask(secrets.write(QStringLiteral("db_key"), std::nullopt));

    // Another service name does not see these entries.
    KeystoreSecrets other(QStringLiteral("Quillbrook test other ") + QUuid::createUuid().toString());
    runTask(secrets.write(QStringLiteral("probe"), QStringLiteral("AAAA")));
    EXPECT_EQ(runTask(other.read(QStringLiteral("probe"))), std::nullopt);

    const DeviceIdentity first = runTask(DeviceIdentity::load(secrets));
    const DeviceIdentity second = runTask(DeviceIdentity::load(secrets));
    EXPECT_EQ(first.fingerprint, second.fingerprint);
    EXPECT_EQ(first.publicKey, second.publicKey);
}

// Runs this same test in a child process for one phase; true when it passed.
bool runChild(const PrivateBus& bus, const QString& phase, const QString& service) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QString::fromLatin1(kPhase), phase);
    env.insert(QString::fromLatin1(kService), service);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeystoreSecretsIntegration.AgainstARealSecretService")});
    const bool finished = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        output.contains("[  PASSED  ] 1 test");
    if (!passed) ADD_FAILURE() << "phase " << phase.toStdString() << " failed:\n" << output.toStdString();
    return passed;
}

TEST(KeystoreSecretsIntegration, AgainstARealSecretService) {
    if (const QByteArray phase = qgetenv(kPhase); !phase.isEmpty()) {
        KeystoreSecrets secrets(qEnvironmentVariable(kService));
        if (phase == "no-keyring") noKeyringPhase(secrets);
        if (phase == "keyring") keyringPhase(secrets);
        return;
    }

    PrivateBus bus;
    if (const QString why = bus.startBus(); !why.isEmpty())
        GTEST_SKIP() << "No private D-Bus session: " << why.toStdString();
    // A service name of its own, so nothing of the program's is touched.
    const QString service = QStringLiteral("Quillbrook test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    // No keyring answers yet: a clear sentence, and no fallback.
    runChild(bus, QStringLiteral("no-keyring"), service);

    if (const QString why = bus.startKeyring(); !why.isEmpty())
        GTEST_SKIP() << "No Secret Service could start: " << why.toStdString();
    runChild(bus, QStringLiteral("keyring"), service);
}

} // namespace
} // namespace qb
