#include "testkit/exam_server_relay.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpSocket>

namespace qb::test {

ExamServerRelay::ExamServerRelay(QHostAddress address, QHostAddress target, quint16 targetPort, QObject* parent)
    : QObject(parent), address_(std::move(address)), target_(std::move(target)), targetPort_(targetPort) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = server_.nextPendingConnection()) relay(client);
    });
    connect(&responder_, &QUdpSocket::readyRead, this, [this] {
        while (responder_.hasPendingDatagrams()) {
            const QNetworkDatagram probe = responder_.receiveDatagram();
            if (!probe.data().contains("find-exam-server")) continue;
            const QByteArray answer = "{\"qb\":\"exam-server\",\"port\":" + QByteArray::number(port()) + "}";
            responder_.writeDatagram(answer, probe.senderAddress(), quint16(probe.senderPort()));
        }
    });
}

// A socket still connected when it is destroyed emits disconnected() from
// inside its destructor, and the relay's handlers would then reach the other
// half of the pair mid-destruction: every pair is cut off from its handlers
// and closed first.
ExamServerRelay::~ExamServerRelay() {
    for (const QPointer<QTcpSocket>& client : std::as_const(clients_)) {
        if (!client) continue;
        for (QTcpSocket* socket : client->findChildren<QTcpSocket*>()) {
            socket->disconnect();
            socket->abort();
        }
        client->disconnect();
        client->abort();
        delete client.data();
    }
    server_.close();
}

bool ExamServerRelay::listen() { return server_.listen(address_, 0); }

bool ExamServerRelay::startResponder(quint16 port) {
    return responder_.bind(address_, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

QString ExamServerRelay::url() const {
    return QStringLiteral("http://%1:%2").arg(address_.toString()).arg(port());
}

bool ExamServerRelay::forwarded(const QByteArray& path) const { return sent_.contains(" " + path + " HTTP/"); }

void ExamServerRelay::relay(QTcpSocket* client) {
    clients_.removeAll(nullptr);
    clients_.append(client);
    auto* upstream = new QTcpSocket(client);
    const QPointer<QTcpSocket> down(client);
    connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
        const QByteArray bytes = client->readAll();
        sent_ += bytes;
        upstream->write(bytes);
    });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, client, [down] {
        if (down) down->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
        upstream->abort();
        client->deleteLater();
    });
    upstream->connectToHost(target_, targetPort_);
}

} // namespace qb::test
