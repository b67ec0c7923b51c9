#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <optional>

namespace qb::test {

// An HTTP server on 127.0.0.1 that says what it likes about its replies:
// a body of any size or without end, a stated length that differs from what
// it sends or none at all, a chunked body under a Content-Length. Every
// connection gets the same reply, whatever it asked. The body is written
// only as fast as the network takes it, so the server holds next to nothing,
// and what the network took is counted: a client's intake can be checked
// against it, in bytes rather than in memory.
class LyingHttpServer : public QTcpServer {
public:
    struct Script {
        QByteArray status = "200 OK";
        // "Content-Length", when stated at all; it need not be true.
        std::optional<qint64> statedLength;
        // "Transfer-Encoding: chunked", the body sent in chunks.
        bool chunked = false;
        // The body's bytes; none for a body without end.
        std::optional<qint64> bodyBytes;
        // After this many body bytes nothing more is written, and the
        // connection stays open: a server that stalls midway.
        std::optional<qint64> holdAfter;
    };

    // A short length stated over a chunked body that never ends.
    static Script shortLengthEndlessChunks();
    // No length and a body that never ends.
    static Script endlessWithoutLength();

    explicit LyingHttpServer(Script script, QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port; false if it could not.
    bool listen();
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path = QStringLiteral("/")) const;
    // Bytes of the body (chunk framing left out) the network took, over
    // every connection so far.
    qint64 sent() const { return sent_; }
    // Connections taken so far.
    int connections() const { return connections_; }

    // What the kernel's socket buffers on either side of a loopback
    // connection may hold on top of what a client has read, with this
    // server's own send buffer kept small and written to only once empty:
    // a bound on what `sent` may exceed a client's intake by.
    static constexpr qint64 kSocketSlack = 256 * 1024;

private:
    void serve(class QTcpSocket* socket);

    Script script_;
    qint64 sent_ = 0;
    int connections_ = 0;
};

} // namespace qb::test
