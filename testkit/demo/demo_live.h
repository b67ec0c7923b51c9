#pragma once

#include "testkit/fake_live_routes.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace qb::test {

class FakeExamServer;
class FakeService;

// The demo's live exam: one sample test of the sample school under way on
// the online service and on the exam server alike, whose candidates answer
// questions, run down their time, come and go, hand in, and send pictures
// of their screen and camera. It moves on every few seconds; a teacher's
// actions change the candidates as a server would.
class DemoLive : public QObject {
    Q_OBJECT
public:
    DemoLive(FakeService& service, FakeExamServer& examServer, QObject* parent = nullptr);

    static QString examUuid() { return QStringLiteral("demo-live-jss2-maths"); }
    // Moves every candidate on by one step (the timer's tick).
    void step();
    // Puts every candidate back where the exam started: a long session
    // (the screenshot tool's) would otherwise find them all handed in.
    void startOver();
    FakeLiveRoutes& serviceRoutes() { return *routes_[0]; }
    FakeLiveRoutes& examServerRoutes() { return *routes_[1]; }

    static constexpr int kStepMs = 4000;

private:
    void publish();

    std::unique_ptr<FakeLiveRoutes> routes_[2];
    QTimer timer_;
    int steps_ = 0;
};

} // namespace qb::test
