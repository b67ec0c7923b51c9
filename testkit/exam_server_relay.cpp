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

ExamServerRelay::~ExamServerRelay() = default;

bool ExamServerRelay::listen() { return server_.listen(address_, 0); }

bool ExamServerRelay::startResponder(quint16 port) {
    return responder_.bind(address_, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

QString ExamServerRelay::url() const {
    return QStringLiteral("http://%1:%2").arg(address_.toString()).arg(port());
}

bool ExamServerRelay::forwarded(const QByteArray& path) const { return sent_.contains(" " + path + " HTTP/"); }

void ExamServerRelay::relay(QTcpSocket* client) {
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
