#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace qb::test {

class FakeService;
class FakeTeacherRoutes;

// The sample school's records as the service keeps them, shared by the
// teacher's routes on the online service and on the exam server: what a
// teacher's computer sends and the peer accepts (questions with their
// pictures and keys, assessments with their status) is kept and comes back
// to every computer that reads after it; a mark that goes up is written into
// its hand-in, which comes back marked; the paper of every assessment can be
// printed from the service's site. Each change takes the next number of one
// count, which is the cursor a reply hands out: a reply carries every record
// changed after the cursor the request gave (all of them from 0).
class DemoSchoolRecords {
public:
    // The sample's "questions", "assessments", "results" and "roster"; the
    // sample's hand-ins are marked as any other. `pastQuestion` finds a past
    // question of the packs in a school paper's form by its id (null when
    // there is none).
    DemoSchoolRecords(const Json& sample, FakeService& service, std::function<Json(qint64 id)> pastQuestion);

    // Serves the records through these routes; runs after the routes' own
    // reply changes (approvals, notes and books).
    void serve(FakeTeacherRoutes& routes);

    // Keeps a question the service made itself (one an import added): every
    // computer's next sync, from either peer, brings it.
    void keepQuestion(Json question);

    // The record kept under this uuid (a hand-in by its id), null when none.
    Json question(const QString& uuid) const;
    Json assessment(const QString& uuid) const;
    Json result(const QString& id) const;

    // Runs for an assessment the teacher published (and after each later
    // change to it while published), with the student's form of it: its
    // fields and its questions, for the school's student routes.
    std::function<void(const Json& meta, const Json& questions)> onPublished;
    // The student's form of a kept assessment: {"meta", "questions"}, the
    // school's own questions and the past questions of the packs in its order.
    Json studentForm(const QString& uuid, const Json& subjects) const;
    Json subjects = Json::array(); // the school's subjects: {"id", "code", "name"}

    // ---- Hand-ins, from either peer -------------------------------------------
    // Keeps a student's hand-in (the student's form of "/school/sync") as a
    // result, marked as the service marks it; the assessment's "sat" moves.
    // A hand-in already kept (same id) is left alone. False when not kept.
    bool takeHandIn(const Json& handIn);
    // The results of this student as the student's school sync lists them:
    // each hand-in, with its marks and answers once the results are released.
    Json studentResults(qint64 studentId) const;
    // How many times this student has handed the assessment in.
    qint64 handInsOf(const QString& uuid, qint64 studentId) const;
    // Runs after every change the records keep (to save them, and to hand
    // the students their results).
    std::function<void()> onChanged;

    // Everything kept, as JSON, and the records read back from it (the
    // assessments handed to students are handed out again by the caller).
    Json state() const;
    void restore(const Json& state);

    // What the printed paper of an assessment reads (an HTML page).
    QByteArray paper(const QString& uuid) const;
    // A report the teacher asked for (the body of "/school/reports": about a
    // class, a student or an assessment) as a printable page, made at `madeAt`:
    // its title, the class and the date, and the results it covers.
    QByteArray report(const Json& body, const QDateTime& madeAt) const;
    // Its title and subtitle, as the list of reports shows them.
    std::pair<QString, QString> reportHeading(const Json& body) const;

    // The hand-ins kept of an assessment, as the teacher's sync hands them out.
    QList<Json> resultsOf(const QString& uuid) const;

private:
    struct Kept {
        Json record;
        qint64 changedAt = 0;
    };
    using Table = QMap<QString, Kept>;

    void keep(Table& table, const QString& key, Json record);
    void answer(Json& reply, const Json& body);
    void takeUploads(const Json& reply, const Json& body);
    void takeMarks(const Json& reply, const Json& body);
    void carryOut(Json& assessment, const QString& uuid) const;
    // Works out a result's right count, marks and score afresh from its
    // answers and the assessment's questions; false when nothing moved.
    bool rescore(Json& result) const;
    void countSat(const QString& uuid);
    void serveResults(const QString& uuid);
    FakeHttpServer::Reply regrade(const QString& uuid, const Json& body);
    FakeHttpServer::Reply remark(const QString& uuid);
    QList<Json> counted(const QString& uuid) const;
    void changed() const;
    void offerPaper(const QString& uuid);
    static Json changedSince(const Table& table, qint64 cursor);

    // The question a reference names, in one form for marking: {"type",
    // "marks", "correct", "answers", "stem", "options" [{"label", "body"}]};
    // null when neither the school nor the packs have it.
    Json questionOf(const Json& ref) const;
    QString studentName(qint64 id) const;
    QString className(qint64 id) const;
    QByteArray slips(const QString& uuid) const;
    Json smsRows(const QString& uuid) const;

    FakeService& service_;
    std::function<Json(qint64 id)> pastQuestion;
    Json roster_;
    QList<FakeTeacherRoutes*> routes_;
    Table questions_;
    Table assessments_;
    Table results_;
    qint64 count_ = 0;
};

// Scoreloft's answer to the demo teacher's sheets: each sheet "sent" at
// `sentAt` with every row saved under a new stamp, and a normal sheet's rows
// written into the score book, so the book fetched next shows them.
Json sendScores(const Json& body, Json& scoreBook, const QString& sentAt);

} // namespace qb::test
