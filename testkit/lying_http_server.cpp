#include "testkit/lying_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace qb::test {

namespace {

// Written a piece at a time, the next once the last has left for the
// kernel, whose own send buffer is kept as small.
constexpr qint64 kPiece = 16 * 1024;

} // namespace

LyingHttpServer::Script LyingHttpServer::shortLengthEndlessChunks() {
    Script script;
    script.statedLength = 10;
    script.chunked = true;
    return script;
}

LyingHttpServer::Script LyingHttpServer::endlessWithoutLength() { return Script{}; }

LyingHttpServer::LyingHttpServer(Script script, QObject* parent) : QTcpServer(parent), script_(std::move(script)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) serve(socket);
    });
}

bool LyingHttpServer::listen() { return QTcpServer::listen(QHostAddress::LocalHost); }

QString LyingHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()) + path;
}

void LyingHttpServer::serve(QTcpSocket* socket) {
    ++connections_;
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(kPiece));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    struct Line {
        QByteArray asked;
        bool started = false;
        std::optional<qint64> left;
        qint64 written = 0;
    };
    auto line = std::make_shared<Line>();
    line->left = script_.bodyBytes;
    const QByteArray piece(kPiece, 'x');
    const auto pump = [this, socket, line, piece] {
        if (!line->started) return;
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0) {
            if (line->left && *line->left == 0) {
                if (script_.chunked) socket->write("0\r\n\r\n");
                line->started = false; // nothing more to write
                socket->disconnectFromHost();
                return;
            }
            qint64 n = line->left ? std::min<qint64>(*line->left, piece.size()) : piece.size();
            if (script_.holdAfter) n = std::min(n, *script_.holdAfter - line->written);
            if (n <= 0) return; // held: nothing more, the connection open
            if (script_.chunked) socket->write(QByteArray::number(n, 16) + "\r\n");
            socket->write(piece.constData(), n);
            if (script_.chunked) socket->write("\r\n");
            sent_ += n;
            line->written += n;
            if (line->left) *line->left -= n;
        }
    };
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, line, pump] {
        line->asked += socket->readAll();
        if (line->started || !line->asked.contains("\r\n\r\n")) return;
        line->started = true;
        QByteArray head = "HTTP/1.1 " + script_.status + "\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (script_.statedLength) head += "Content-Length: " + QByteArray::number(*script_.statedLength) + "\r\n";
        if (script_.chunked) head += "Transfer-Encoding: chunked\r\n";
        head += "\r\n";
        socket->write(head);
        socket->flush();
        pump();
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
}

} // namespace qb::test
