#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace qb::test {

class FakeExamServer;
class FakeService;

// The live-exam interface, on the fake online service or on the fake exam
// server (the same routes under "/api/app/v1" on either):
//   GET  /school/live                         {"assessments": the exams}
//   GET  /school/live/<uuid>                  {"rows", "proctor", "notices"}
//   POST /school/live/<uuid>                  an action on a candidate
//   POST /school/live/<uuid>/watch            a watch order
//   GET  /school/live/<uuid>/frame/<id>/<kind> the latest picture, or 204
//   POST /school/live/<uuid>/keep             keep the current picture
//   POST /school/live/<uuid>/notice           a notice to every screen
// The exams and rows are scripted and may be changed between refreshes.
// Actions change the candidate's row as a server would (pause, resume, add
// time, hand in, remove, block, unblock, start again) and "allow_exit"
// answers the next exit code; every POST is recorded. Any route can answer
// a scripted reply once, or be held until the test lets it go.
class FakeLiveRoutes {
public:
    using Reply = FakeHttpServer::Reply;
    using Request = FakeHttpServer::Request;

    explicit FakeLiveRoutes(FakeService& service);
    explicit FakeLiveRoutes(FakeExamServer& server);

    // ---- The exams and their candidates -------------------------------------
    // Lists the exam (its JSON as "/school/live" gives it: "uuid", "title",
    // "subject", "for", "writing", "handed_in") after those listed; an exam
    // already listed is replaced in place.
    void addExam(Json exam);
    // Takes the exam off the list (its routes stay).
    void removeExam(const QString& uuid);
    // The exam's JSON as listed, to change between refreshes.
    Json& exam(const QString& uuid);
    bool lists(const QString& uuid) const;
    // The exam's candidates ("rows"), proctoring settings and notices.
    Json& rows(const QString& uuid) { return exams_[uuid].rows; }
    Json& proctor(const QString& uuid) { return exams_[uuid].proctor; }
    Json& notices(const QString& uuid) { return exams_[uuid].notices; }
    // The candidate's row, to change between refreshes; throws when missing.
    Json& row(const QString& uuid, qint64 studentId);

    // ---- Pictures ---------------------------------------------------------
    // What the picture request of that candidate and kind ("screen" or
    // "camera") answers: the bytes with 200, or 204 when none (the default).
    void setFrame(const QString& uuid, qint64 studentId, const QString& kind, std::optional<QByteArray> bytes);
    // A small JPEG of one colour, as the candidates' computers send.
    static QByteArray jpeg(QRgb color, int width = 64, int height = 40);

    // ---- Replies ------------------------------------------------------------
    // The next request to that route ("list", "rows", "act", "watch",
    // "frame", "keep", "notice") answers this reply instead.
    void replyOnce(const QString& route, Reply reply);
    // The next request to that route is answered as usual, but held back
    // until release().
    void holdNext(const QString& route) { holdNext_.insert(route); }
    // Sends the held replies, in arrival order; returns how many.
    int release();
    int heldCount() const { return int(held_.size()); }

    // The "message" of every POST reply; none leaves it out.
    std::optional<QString> message;
    // The codes "allow_exit" hands out, in turn (then "0000").
    std::deque<QString> exitCodes{QStringLiteral("482913")};
    // The teacher's name the fake puts on notices and watches.
    QString teacherName = QStringLiteral("Mrs Bello");

    // ---- What arrived --------------------------------------------------------
    struct Posted {
        QString uuid;
        QString route; // "act", "watch", "keep" or "notice"
        Json body;
    };
    const QList<Posted>& posted() const { return posted_; }
    QList<Posted> postedTo(const QString& route) const;
    // Picture requests: "<uuid>/<id>/<kind>", in arrival order.
    const QStringList& frameRequests() const { return frameRequests_; }
    int requests(const QString& route) const { return counts_.value(route); }

private:
    struct Exam {
        Json rows = Json::array();
        Json proctor;
        Json notices = Json::array();
    };

    void installAll();
    void installExam(const QString& uuid);
    void installFrames(const QString& uuid, qint64 studentId);
    Reply answer(const QString& route, const std::function<Reply()>& normal);
    void record(const QString& uuid, const QString& route, const Request& request);
    Reply act(const QString& uuid, const Request& request);
    Reply watch(const QString& uuid, const Request& request);
    Reply keep(const QString& uuid, const Request& request);
    Reply notice(const QString& uuid, const Request& request);
    Json withMessage(Json reply) const;

    std::function<void(QByteArray, QString, FakeHttpServer::Handler)> install_;
    Json list_ = Json::array();
    QHash<QString, Exam> exams_;
    QSet<QString> installed_;
    QSet<QString> frameRoutes_;
    QHash<QString, std::optional<QByteArray>> frames_;
    QHash<QString, std::deque<Reply>> once_;
    QSet<QString> holdNext_;
    std::deque<std::function<void()>> held_;
    QList<Posted> posted_;
    QStringList frameRequests_;
    QHash<QString, int> counts_;
};

} // namespace qb::test
