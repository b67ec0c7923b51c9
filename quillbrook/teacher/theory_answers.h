#pragma once

#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/question_records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qb {

class TeacherApp;

// One written answer to a theory question, with the mark that counts here.
struct TheoryAnswer {
    QString answerId;                 // the key of the local marks table
    std::optional<QString> feedback;  // the local mark's comment, else the hand-in's
    bool local = false;               // marked on this computer, not sent yet
    std::optional<double> marks;      // none: still waits for a mark
    QString student;                  // the roster name, or "Student <id>"
    std::optional<QString> text;      // what the student wrote
};

// The answers to one theory question of an assessment.
struct TheoryGroup {
    QList<TheoryAnswer> answers; // by student name, compared by code
    qint64 number = 0;           // the question's place in the assessment, from 1
    TQuestion question;
};

// The theory answers of an assessment's hand-ins kept on this computer,
// one group per theory question of the teacher's own (past questions of the
// packs are marked by the server), in the assessment's order. Questions not
// on this computer and answers without an id are passed over; every
// attempt counts as its own hand-in. Reads only, never fails on missing data.
QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment);
// The same, from the assessment's hand-ins already read (app.results), so a
// caller that holds them does not read them again.
QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment, const QList<TResult>& handIns);
// The same, with the teacher's questions looked up through `question` (null
// when not on this computer), so a caller that keeps them read reads none again.
QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment, const QList<TResult>& handIns,
                                 const std::function<const TQuestion*(const QString&)>& question);

// How many of those answers still wait for a mark.
qint64 waitingToMark(TeacherApp& app, const TAssessment& assessment);

} // namespace qb
