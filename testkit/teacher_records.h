#pragma once

// Builders of the teacher's records in both JSON forms: the stored form
// (what teacher.db keeps, the records' toJson) and the server's form (what
// the school sync receives).

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/teacher_db.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace qb::test {

// The object's keys in their order.
std::vector<std::string> jsonKeys(const Json& json);

// A usable single-choice question: a stem, options A to D, "A" right.
TQuestion teacherQuestion(const QString& uuid, qint64 subjectId = 3);
// A theory question of `marks` marks.
TQuestion theoryQuestion(const QString& uuid, qint64 marks = 10);
// A passage group.
TGroup passageGroup(const QString& uuid, const QString& passage = QStringLiteral("Read the passage."));

// The server's form of a question: the stored form without "dirty", the
// picture as "image": {"key", "alt", "data"} when bytes are given, and the
// further pictures under "pictures" ({"alt", "data"} each).
Json serverQuestion(const TQuestion& question, const std::optional<QByteArray>& image = std::nullopt,
                    const PictureMap& pictures = {});

// A published test of three past questions for class 3.
TAssessment teacherAssessment(const QString& uuid, const QString& kind = QStringLiteral("test"));
// The server's form: the stored form without "dirty" and "publish".
Json serverAssessment(const TAssessment& assessment);

// One student's hand-in as the server sends it, with one answer to a school
// question (answer id "<id>-a1").
Json handIn(const QString& id, const QString& assessmentUuid, qint64 studentId, double score, bool extra = false);

// A note for class 3.
TMaterial teacherMaterial(const QString& uuid, const QString& kind = QStringLiteral("note"));
// The server's form: the file as "file": {"name", "size"} when named, and
// "published_at" when published.
Json serverMaterial(const TMaterial& material);

// A normal end-of-term sheet for class key `classKey`, subject "MTH".
ScoreDraft scoreDraft(const QString& classKey = QStringLiteral("c1"), const QString& kind = QStringLiteral("normal"));
// A normal sheet's row values.
Json normalRow(const QString& exam, const QString& comment = QString());

// A score book as GET "/school/scores" answers, for Mrs Bello at
// Greenfield College: session "2026/2027" (s26), terms "First term" (t1,
// current) and "Second term" (t2), subjects "Maths" (MTH) and "English"
// (ENG). Classes, in order:
//   "JSS 1A" (c1): a template and a stored Maths sheet for the first term
//     with rows for Ada (a) and Bola (b); students Ada, Bola, Chidi (c) and
//     Dayo (d), Dayo hidden from English; comments "Targets"; a second-term
//     lock with 1 slot for Maths;
//   "JSS 1B" (c2): a template and no sheet;
//   "JSS 2A" (c3): no template;
//   "Nursery 1" (k1, kinder); "SS 1 Arts" (s1, special).
// The layout is the worked example: "Tests" (CA1, weight 10, of 20 and 20)
// and CA (Clw1, weight 10) in the first half, CA2 (weight 20, of 10) in the
// second, sum1 and sum2 30, exam 60, total 100. Students 11 to 14 have the
// tags a to d; "JSS 1A" is class 3 and "Maths" subject 3.
Json scoreBookJson();

} // namespace qb::test
