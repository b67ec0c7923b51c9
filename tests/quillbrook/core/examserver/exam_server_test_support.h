#pragma once

#include "quillbrook/core/examserver/exam_server.h"
#include "testkit/async.h"
#include "testkit/fake_exam_server.h"
#include "testkit/test_keys.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace qb::test {

// The key the fake service signs certificates with, as the program holds it.
inline QByteArray signingKey() { return serviceSigningKey().publicKey; }

inline QHostAddress loopback(int last) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(last)); }

// A fake exam server on 127.0.0.<last>, listening, with the given server id.
inline std::unique_ptr<FakeExamServer> startedServer(int last, qint64 serverId = 101) {
    auto server = std::make_unique<FakeExamServer>(loopback(last));
    server->setIdentity(serverId);
    EXPECT_TRUE(server->listen());
    return server;
}

// Discovery kept on loopback: the probe goes to `targets` on `port`, and the
// scan (empty unless a test sets interfaces and ports) never touches the
// computer's real interfaces.
inline ExamServerDiscovery loopbackDiscovery(quint16 port, QList<QHostAddress> targets) {
    ExamServerDiscovery discovery;
    discovery.broadcastTargets = std::move(targets);
    discovery.port = port;
    discovery.bindAddress = QHostAddress(QHostAddress::LocalHost);
    discovery.answerWaitMs = 700;
    discovery.interfaces = QList<QHostAddress>{};
    discovery.scanFirstHost = 1;
    discovery.scanLastHost = 6;
    discovery.scanPorts = {};
    discovery.connectTimeoutMs = 300;
    discovery.findCheckTimeoutMs = 2000;
    discovery.nearbyCheckTimeoutMs = 2000;
    return discovery;
}

// The failure of a task as a typed exception; a test failure when it
// succeeded or failed otherwise.
template <class E, class T>
std::optional<E> failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
        ADD_FAILURE() << "the call succeeded";
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "failed with another exception: " << e.what();
    }
    return std::nullopt;
}

} // namespace qb::test
