#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace qb::test {

// A computer on the school network that passes itself off as the exam
// server by relaying it: it answers the discovery probe with its own port and
// forwards every TCP connection byte for byte to the real server, so the
// signed hello it passes on checks out at its own address. It keeps what
// went through it, so a test can tell whether a password did.
class ExamServerRelay : public QObject {
    Q_OBJECT

public:
    // Listens on `address` (a loopback address) and forwards to `target`.
    ExamServerRelay(QHostAddress address, QHostAddress target, quint16 targetPort, QObject* parent = nullptr);
    ~ExamServerRelay() override;

    // Listens for TCP on a free port; false if it could not.
    bool listen();
    // Answers probes on this UDP port of its address; false if it could not bind.
    bool startResponder(quint16 port);

    QString url() const;
    quint16 port() const { return server_.serverPort(); }
    // Every byte clients sent through the relay.
    const QByteArray& sent() const { return sent_; }
    // Whether a request line for this path went through.
    bool forwarded(const QByteArray& path) const;

private:
    void relay(QTcpSocket* client);

    QHostAddress address_;
    QHostAddress target_;
    quint16 targetPort_;
    // Declared before the sockets, so it outlives anything they still emit.
    QByteArray sent_;
    QTcpServer server_;
    QUdpSocket responder_;
    QList<QPointer<QTcpSocket>> clients_;
};

} // namespace qb::test
