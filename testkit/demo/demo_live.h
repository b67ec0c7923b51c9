#pragma once

#include "testkit/fake_live_routes.h"

#include <QDateTime>
#include <QHash>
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

    // ---- The school's own tests, sat by real students -------------------
    // A test the teacher published is under way on both peers: listed in the
    // live view with a row for `student` ({"id", "name", "class_level", and
    // the roster's "admission_no" and "class" when known}),
    // "not_started" until that student's computer checks in. A later change
    // renames it; a closed test leaves the list.
    void showPublished(const Json& meta, const Json& student);
    // A check-in of a student's sitting of a listed test: the row takes its
    // counts and the student is seen now; the answer carries what the
    // teacher set (paused, handed in, removed, started again, time added, a
    // watch). Tests not listed answer "writing".
    Json checkIn(const QString& uuid, const Json& body);
    // A hand-in the school kept: the row shows it handed in, with its score
    // where the computer marked it.
    void handedIn(const Json& handIn);
    // A picture a student's computer sent: the teacher's watch shows it.
    void framed(const QString& uuid, const QString& sittingId, const QString& kind, const QByteArray& image);

    FakeLiveRoutes& serviceRoutes() { return *routes_[0]; }
    FakeLiveRoutes& examServerRoutes() { return *routes_[1]; }

    static constexpr int kStepMs = 4000;

private:
    struct Sitter {
        qint64 studentId = 0;
        QString sittingId;  // the sitting that checked in last
        QDateTime seenAt;   // its last check-in
        QDateTime deadline; // its end, as the teacher's added time moves it
        qint64 secondsLeft = 0; // as the rows last said
        Json lastRow;           // the teacher's part of the row as the last check-in left it
        qsizetype noticesSeen[2] = {0, 0}; // notices each peer held at the last check-in
        Json notice;            // the newest word to every screen: {"id", "text"}, or null
    };
    // The teacher acts on whichever peer she is linked to: what changed on
    // one since the last check-in is taken on the other too.
    void takeTeachersChanges(const QString& uuid, Sitter& sitter);

    void publish();
    void ageSitters();

    FakeService& service_;
    QHash<QString, Sitter> sitters_; // by test uuid (one student sits each)
    std::unique_ptr<FakeLiveRoutes> routes_[2];
    QTimer timer_;
    int steps_ = 0;
    qint64 notices_ = 0;
};

} // namespace qb::test
