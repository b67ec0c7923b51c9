#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::test {

// The teacher's school interface, on the fake online service or on the fake
// exam server (the same routes under "/api/app/v1" on either):
//   POST /school/sync        the teacher's form (a body with "roster_hash"),
//                            as a scripted peer: every record that comes up
//                            is accepted with the next version unless the
//                            test refuses it or turns it into a copy; the
//                            waiting marks are marked; the records, roster
//                            and calendar the test put out go down once (the
//                            roster and calendar with every reply), with a
//                            cursor that moves at every reply
//   GET  /school/carry       the exam server's carry status
//   POST /school/carry/give  takes a parcel (its "server_time" becomes the
//                            last pull) and a receipt; answers the status
//   POST /school/carry       the service's side: results up, receipt and
//                            parcel down
//   POST /school/scores      every sheet "sent" with each row saved, unless
//                            the test answers otherwise
//   GET  /school/scores      the score book
//   POST /school/materials/<uuid>/uploaded and /file, for the materials the
//                            test names (acceptFile / refuseFile)
// A body of "/school/sync" without "roster_hash" (the student's form) goes
// to studentForm when set (FakeSchoolRoutes::answerSync), else is refused
// with 422.
class FakeTeacherRoutes {
public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    explicit FakeTeacherRoutes(FakeService& service);
    explicit FakeTeacherRoutes(FakeExamServer& server);

    // ---- "/school/sync" ----------------------------------------------------------
    // Answers the student's form of "/school/sync".
    std::function<Reply(const Request&)> studentForm;
    // Sent with every reply; left out while null ("roster_hash" is sent as
    // it stands, null included).
    Json school;
    Json roster;
    Json rosterHash;
    Json now;
    Json seasons;
    Json subjects;
    Json reminders;
    // Handed out once, with the next reply.
    Json questions = Json::array();
    Json assessments = Json::array();
    Json results = Json::array();
    Json materials = Json::array();
    Json assessmentsHidden = Json::array();
    // The next `more` replies say "more": true.
    int more = 0;
    // Answers for what comes up, by uuid (a mark by its answer id): refused
    // with the reason, or saved as a copy under a new uuid.
    QHash<QString, QString> refuse;
    struct Copy {
        QString uuid;
        QString reason;
    };
    QHash<QString, Copy> copy;
    // An accepted assessment's problems.
    QHash<QString, QStringList> problems;
    // Runs when a sync request arrives, before it is answered (a test edits
    // the teacher's records here, as the teacher would mid-round).
    std::function<void(const Json& body)> onSync;
    // Changes each reply before it goes.
    std::function<void(Json& reply, const Json& body)> tweak;
    // When it gives a reply, that goes instead of the peer's answer (a
    // refusal, a dropped connection, a late answer); the request is logged
    // and onSync runs first.
    std::function<std::optional<Reply>(const Json& body)> answer;

    const QList<Json>& syncBodies() const { return syncBodies_; }
    // The records the peer holds, by uuid, as they last came up.
    const QMap<QString, Json>& kept() const { return kept_; }
    qint64 cursor() const { return cursor_; }

    // ---- Carrying ----------------------------------------------------------------
    // The exam server's status ("last_pull_at", "results").
    Json carryStatus = Json{{"last_pull_at", nullptr}, {"results", nullptr}};
    // The next "/school/carry/give" is refused with this status.
    std::optional<int> refuseGive;
    // What the service answers to "/school/carry".
    Json carryReply = Json{{"receipt", nullptr}, {"parcel", nullptr}};
    // While set, "/school/carry" answers this instead.
    std::optional<Reply> carryFailure;
    const QList<Json>& carryGives() const { return carryGives_; }
    const QList<Json>& carryPosts() const { return carryPosts_; }
    int carryStatusReads() const { return carryStatusReads_; }

    // ---- Scores ------------------------------------------------------------------
    // Answers the n-th POST (from 1); the default when it gives none.
    std::function<std::optional<Reply>(const Json& body, int n)> scoresAnswer;
    Json scoreBook = Json{{"enabled", true}, {"fresh", true}, {"book", Json::object()}, {"pushes", Json::array()}};
    const QList<Json>& scorePosts() const { return scorePosts_; }
    int bookFetches() const { return bookFetches_; }
    // The default answer to a push: each sheet "sent", each row "saved".
    static Json sentPushes(const Json& body);

    // ---- Material files ----------------------------------------------------------
    // "/uploaded" and "/file" of the material answer {"material": material}
    // (left out while null).
    void acceptFile(const QString& uuid, Json material = Json());
    // Both answer this refusal.
    void refuseFile(const QString& uuid, int status, const QString& message);
    // The bodies that reached "/uploaded", and the requests that reached "/file".
    const QList<Json>& uploadedBodies() const { return uploaded_; }
    const QList<Request>& fileUploads() const { return files_; }

    // ---- Question imports --------------------------------------------------------
    // "/school/question-imports" answers `importReply` with a "uuid" of its
    // own ("import-1", "import-2" ...), or refuses with `refuseImports` (404
    // makes the desktop ask the next server). The import is then kept there:
    // "/accept" answers `acceptReply`, an edit or join of one of its rows
    // answers the import, and DELETE drops it.
    Json importReply = Json{{"items", Json::array()}, {"groups", Json::object()}, {"pictures", Json::object()}};
    // When set, reads the request in place of `importReply`: the paper, or
    // none for a file it cannot read (refused with 422 and `unreadable`).
    std::function<std::optional<Json>(const Request& read)> readPaper;
    QString unreadable = QStringLiteral("That file could not be read.");
    std::optional<int> refuseImports;
    Json acceptReply = Json{{"added", 0}, {"drafts", 0}, {"in_exam", 0}, {"groups", 0},
                            {"ready", Json::array()}, {"drafted", Json::array()}};
    // When set, answers "/accept" in place of `acceptReply`, given the read
    // request of the import and the accept's body.
    std::function<Json(const Request& read, const Json& body)> accept;
    const QList<Request>& importReads() const { return importReads_; }
    // {"uuid", "body"} of each accept, and the uuids discarded.
    const QList<Json>& importAccepts() const { return importAccepts_; }
    const QStringList& importDiscards() const { return importDiscards_; }

    // ---- The printable paper --------------------------------------------------------
    // "GET /school/assessments/<uuid>/print" answers `reply`.
    void answerPrint(const QString& uuid, Reply reply);

    // Puts up a route of the peer's school interface beside these (a
    // result action of an assessment).
    void route(QByteArray method, QString path, FakeHttpServer::Handler handler) {
        install_(std::move(method), std::move(path), std::move(handler));
    }

private:
    using Install = std::function<void(QByteArray, QString, FakeHttpServer::Handler)>;
    void installAll();
    void installImports();
    Reply sync(const Request& request);

    Install install_;
    std::function<QDateTime()> clockNow_;
    QList<Json> syncBodies_;
    QMap<QString, Json> kept_;
    qint64 cursor_ = 0;
    QList<Json> carryGives_;
    QList<Json> carryPosts_;
    int carryStatusReads_ = 0;
    QList<Json> scorePosts_;
    int bookFetches_ = 0;
    QList<Json> uploaded_;
    QList<Request> files_;
    QList<Request> importReads_;
    QList<Json> importAccepts_;
    QStringList importDiscards_;
};

} // namespace qb::test
