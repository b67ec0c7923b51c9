#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qb::test {

class FakeExamServer;

// The student's school interface, on the fake online service or on the fake
// exam server (the same routes under "/api/app/v1" on either):
//   POST /school/sync                 takes the hand-ins ("accepted", or
//                                     "rejected" as scripted), answers every
//                                     test under "assessments" (hidden ones
//                                     under "assessments_hidden"), the
//                                     results, materials, proctoring settings,
//                                     the school record, a cursor that moves
//                                     at every reply and the server's time
//   POST /school/tests/<uuid>/open    {"key", "server_now"} for a sealed test
//   POST /school/tests/<uuid>/checkin the state the invigilator set
//   POST /school/tests/<uuid>/frame   multipart; the frames are kept
// Every route can be switched to a fault: no answer at all (the connection
// dropped: the client is offline), or a refusal with a status and message.
// Papers are sealed with a key of their own test (NaCl secretbox); exit codes
// are computed from the exit key the check-ins carried, as the exam server
// does for "allow_exit".
class FakeSchoolRoutes {
public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    enum class Fault { None, Offline, Refuse };

    explicit FakeSchoolRoutes(FakeService& service);
    explicit FakeSchoolRoutes(FakeExamServer& server);

    // What "/school/sync" answers the student, for a route that serves the
    // teacher's form too (FakeTeacherRoutes::studentForm).
    Reply answerSync(const Request& request) { return sync(request); }

    // ---- Tests ---------------------------------------------------------------
    // Adds a test: `meta` holds its JSON fields ("uuid" required; "version" 1
    // when missing), `questions` the JSON list of its questions. A sealed
    // test goes out with "sealed_paper" and opens with the key from "/open";
    // an open one goes out with its "questions". Returns the uuid.
    QString addTest(Json meta, Json questions, bool sealed = true);
    bool hasTest(const QString& uuid) const { return tests_.contains(uuid); }
    // The test's JSON fields as they go out (changes show at the next sync).
    Json& testMeta(const QString& uuid) { return tests_[uuid].meta; }
    QByteArray keyOf(const QString& uuid) const { return tests_.value(uuid).key; }
    // Leaves the test out and lists it under "assessments_hidden".
    void hideTest(const QString& uuid);
    // "/open" of that test answers this refusal.
    void refuseOpen(const QString& uuid, int status, QString error, QString message);
    // "/open" of that test hands out a key that does not open the paper.
    void giveWrongKey(const QString& uuid) { tests_[uuid].wrongKey = true; }

    // ---- What the sync answers besides the tests ---------------------------------
    QList<Json> results;
    Json materials = Json::array();
    Json proctor;  // left out while null
    Json school = Json{{"id", "7"}, {"name", "Greenfield College"}};
    // Every hand-in kept also goes out as a result the teacher has not
    // released yet, as a school lists what it has received.
    bool heldResults = false;
    // Whether the reply carries "cursor" (1 for the first reply, then 2, …),
    // as a server that counts its changes does.
    bool givesCursor = true;
    // The hand-in with this id is refused with the reason.
    void refuseHandIn(const QString& id, QString reason) { refuseHandIns_.insert(id, std::move(reason)); }

    // ---- Faults ----------------------------------------------------------------
    // All school routes at once, or one route ("sync", "open", "checkin", "frame").
    void setFault(Fault fault, int status = 422, QString message = QStringLiteral("Your school refused that."));
    void setFault(const QString& route, Fault fault, int status = 422,
                  QString message = QStringLiteral("Your school refused that."));

    // ---- Check-ins ---------------------------------------------------------------
    // What every check-in answers from now on: "state" ("writing" by
    // default), and "message", "deadline_at", "watch", "notice" when set.
    Json checkInReply = Json{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}};
    // The bodies of the check-ins, in arrival order.
    const QList<Json>& checkIns() const { return checkIns_; }
    // Answers a check-in of the test (with its body) in place of
    // checkInReply when set: a server that follows each sitting.
    std::function<Json(const QString& uuid, const Json& body)> checkInAnswer;

    // ---- Frames ----------------------------------------------------------------
    struct Frame {
        QString testUuid;
        QString sittingId;
        QString kind;
        QByteArray image;
    };
    const QList<Frame>& frames() const { return frames_; }
    // Runs for every frame kept.
    std::function<void(const Frame& frame)> onFrame;

    // ---- Exit codes --------------------------------------------------------------
    // The n-th exit code of the sitting, from the exit key its check-ins
    // carried; empty when no check-in carried one.
    QString exitCode(const QString& sittingId, int n) const;

    // ---- What arrived --------------------------------------------------------------
    // Every hand-in received, in arrival order (repeats included).
    const QList<Json>& handInsReceived() const { return handIns_; }
    // The hand-ins the server holds, by id.
    const QMap<QString, Json>& handInsKept() const { return kept_; }
    // Runs for each hand-in when the server first keeps it.
    std::function<void(const Json& handIn)> onHandIn;
    const QList<Json>& syncBodies() const { return syncBodies_; }
    int opens() const { return opens_; }

private:
    struct Test {
        Json meta;
        Json questions;
        bool sealed = true;
        QByteArray key;
        Json sealedPaper;
        bool hidden = false;
        bool wrongKey = false;
        std::optional<Reply> openRefusal;
    };
    struct FaultState {
        Fault fault = Fault::None;
        int status = 422;
        QString message;
    };

    using Install = std::function<void(QByteArray, QString, FakeHttpServer::Handler)>;
    void installAll();
    void installTestRoutes(const QString& uuid);
    std::optional<Reply> faultFor(const QString& route) const;
    Reply sync(const Request& request);
    Reply open(const QString& uuid, const Request& request);
    Reply checkIn(const QString& uuid, const Request& request);
    Reply frame(const QString& uuid, const Request& request);
    Json testJson(const Test& test) const;

    Install install_;
    std::function<QDateTime()> now_;
    QMap<QString, Test> tests_;
    QHash<QString, QString> refuseHandIns_;
    QHash<QString, FaultState> faults_; // by route; "" for all
    QList<Json> checkIns_;
    QHash<QString, QString> exitKeys_; // sitting id -> exit key
    QList<Frame> frames_;
    QList<Json> handIns_;
    QMap<QString, Json> kept_;
    QList<Json> syncBodies_;
    int opens_ = 0;
    qint64 cursor_ = 0;
};

} // namespace qb::test
