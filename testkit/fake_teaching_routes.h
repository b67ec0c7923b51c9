#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qb::test {

class FakeTeacherRoutes;

// The teacher's reports, teaching summaries and revision tests on the fake
// online service (the exam server serves none of them):
//   GET  /school/reports                  `reports`
//   POST /school/reports                  a new report at the head of the
//                                         list, answered {"link": its address}
//   GET  /school/teaching                 `teaching`
//   POST /school/classes/<id>/revision    for the class ids offered: a drafted
//                                         test of that class and subject put
//                                         out on the teacher routes, so that
//                                         the next teacher sync brings it down;
//                                         answered {"uuid", "count", "topics"}
// Each route can be answered otherwise (a refusal, a late answer) by its
// answer function; the requests are kept.
class FakeTeachingRoutes {
public:
    using Reply = FakeHttpServer::Reply;

    FakeTeachingRoutes(FakeService& service, FakeTeacherRoutes& teacher);

    // ---- Reports ----------------------------------------------------------------
    Json reports = Json{{"reports", Json::array()}};
    // When it gives a reply, that goes instead (the list as it stands otherwise).
    std::function<std::optional<Reply>()> reportsAnswer;
    std::function<std::optional<Reply>(const Json& body)> makeAnswer;
    // The "made_at" of the reports made here.
    QString madeAt = QStringLiteral("2026-03-10T09:00:00Z");
    const QList<Json>& madeBodies() const { return madeBodies_; }
    int reportReads() const { return reportReads_; }
    // The address a made report gets ("<service>/reports/<n>", from 1).
    QString reportLink(int n) const;

    // ---- Teaching ---------------------------------------------------------------
    Json teaching = Json{{"classes", Json::array()}, {"asked", Json::array()}};
    std::function<std::optional<Reply>()> teachingAnswer;
    int teachingReads() const { return teachingReads_; }

    // ---- Revision tests ---------------------------------------------------------
    // Serves "/school/classes/<id>/revision" for these classes.
    void offerRevisions(const QList<qint64>& classIds);
    std::function<std::optional<Reply>(qint64 classId, const Json& body)> revisionAnswer;
    // Whether the drafted test is put out for the next sync (a service that
    // is slow to file it leaves it out).
    bool putDraftOut = true;
    // Makes the drafted test in the server's form from its uuid, title,
    // class and subject; the default is testkit's test of Mrs Bello
    // (teacherAssessment), unpublished.
    std::function<Json(const QString& uuid, const QString& title, qint64 classId, qint64 subjectId)> draft;
    struct RevisionAsk {
        qint64 classId = 0;
        Json body;
    };
    const QList<RevisionAsk>& revisionAsks() const { return revisionAsks_; }
    // The uuid of the n-th draft (from 1): "revision-<n>".
    static QString draftUuid(int n);

private:
    Reply makeReport(const Json& body);
    Reply revision(qint64 classId, const Json& body);

    FakeService& service_;
    FakeTeacherRoutes& teacher_;
    QList<Json> madeBodies_;
    QList<RevisionAsk> revisionAsks_;
    int reportReads_ = 0;
    int teachingReads_ = 0;
};

} // namespace qb::test
