#pragma once

#include "quillbrook/core/json.h"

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
    // The sample's "questions", "assessments" and "results".
    DemoSchoolRecords(const Json& sample, FakeService& service);

    // Serves the records through these routes; runs after the routes' own
    // reply changes (approvals, notes and books).
    void serve(FakeTeacherRoutes& routes);

    // The record kept under this uuid (a hand-in by its id), null when none.
    Json question(const QString& uuid) const;
    Json assessment(const QString& uuid) const;
    Json result(const QString& id) const;

    // Runs for an assessment the teacher published (and after each later
    // change to it while published), with the student's form of it: its
    // fields and its questions, for the school's student routes.
    std::function<void(const Json& meta, const Json& questions)> onPublished;
    // The student's form of a kept assessment: {"meta", "questions"} (the
    // school's own questions; past questions from the bank are left out).
    Json studentForm(const QString& uuid, const Json& subjects) const;
    Json subjects = Json::array(); // the school's subjects: {"id", "code", "name"}

    // What the printed paper of an assessment reads (an HTML page).
    QByteArray paper(const QString& uuid) const;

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
    void offerPaper(const QString& uuid);
    static Json changedSince(const Table& table, qint64 cursor);

    FakeService& service_;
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
