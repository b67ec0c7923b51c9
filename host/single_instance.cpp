#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace qb::host {

namespace {

constexpr QByteArrayView kRaise = "raise\n";
// The only message is a short line; a connection that sends more without
// ending its line is not a copy of this program, and is dropped before it
// can fill the memory of this one.
constexpr qint64 kMaxLine = 64;

} // namespace

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {
    // Short enough for every system's socket paths, and the user's own: the
    // folder lies in the user's home.
    const QByteArray digest =
        QCryptographicHash::hash(QDir(folder_).absolutePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    name_ = QStringLiteral("quillbrook-") + QString::fromLatin1(digest.left(24));
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

QString SingleInstance::socketName() const { return name_; }

QString SingleInstance::userFolder() {
    QString root = qEnvironmentVariable("LOCALAPPDATA");
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty()) root = QDir::tempPath();
    return QDir(root).filePath(QStringLiteral("Quillbrook"));
}

QString SingleInstance::refusal() {
    return QStringLiteral("Quillbrook is already open on this computer for you, but it did not answer. Close it, "
                          "or wait a moment, then open Quillbrook again.");
}

QString SingleInstance::handedOverNote() {
    return QStringLiteral("Quillbrook is open already: its window was brought forward.");
}

SingleInstance::Claim SingleInstance::claim(int waitMs) {
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QStringLiteral("quillbrook.lock")));
    // Never stale by age: a copy that runs for days still holds it. A copy
    // that died leaves a lock whose process is gone, which is taken over.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(std::max(0, waitMs));
    while (true) {
        if (lock_->tryLock(0)) {
            listen();
            return Claim::first;
        }
        // Held: the holder may still be starting, so it is asked until the
        // deadline.
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(500)) {
            socket.write(kRaise.data(), kRaise.size());
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return Claim::handedOver;
        }
        if (deadline.hasExpired()) return Claim::refused;
        QThread::msleep(50);
    }
}

void SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died; this copy holds the lock now.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) {
        qWarning("Quillbrook could not listen for later copies of itself: %s", qPrintable(server_->errorString()));
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Qt stops taking bytes from the system once this much waits unread.
            socket->setReadBufferSize(kMaxLine + 1);
            const auto read = [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(kMaxLine + 1);
                    if (!line.endsWith('\n')) {
                        socket->abort();
                        return;
                    }
                    if (line == kRaise && onRaise) onRaise();
                }
                if (socket->bytesAvailable() > kMaxLine) socket->abort();
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
            read(); // what came with the connection
        }
    });
}

} // namespace qb::host
