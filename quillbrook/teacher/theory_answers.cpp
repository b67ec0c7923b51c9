#include "quillbrook/teacher/theory_answers.h"

#include "quillbrook/teacher/teacher_app.h"

#include <algorithm>

namespace qb {

QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment) {
    return theoryAnswers(app, assessment, app.results(assessment.uuid));
}

QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment, const QList<TResult>& handIns) {
    std::optional<TQuestion> read;
    return theoryAnswers(app, assessment, handIns, [&app, &read](const QString& uuid) {
        read = app.question(uuid);
        return read ? &*read : nullptr;
    });
}

QList<TheoryGroup> theoryAnswers(TeacherApp& app, const TAssessment& assessment, const QList<TResult>& handIns,
                                 const std::function<const TQuestion*(const QString&)>& lookup) {
    std::optional<Roster> roster; // read only when a theory question has answers to name
    QList<TheoryGroup> groups;
    for (qsizetype i = 0; i < assessment.questions.size(); ++i) {
        const QuestionRef& ref = assessment.questions[i];
        if (!ref.uuid || ref.id) continue; // past questions are marked by the server
        const TQuestion* question = lookup(*ref.uuid);
        if (!question || question->type != QLatin1String("theory")) continue;
        TheoryGroup group{{}, i + 1, *question};
        for (const TResult& handIn : handIns) {
            for (const TAnswer& answer : handIn.answers) {
                if (answer.ref != ref || !answer.answerId) continue;
                const AnswerMark mark = app.markOf(answer.answerId, answer.feedback, answer.marks);
                if (!roster) roster = app.roster();
                const std::optional<RosterStudent> student = roster->student(handIn.studentId);
                group.answers << TheoryAnswer{*answer.answerId, mark.feedback, mark.local, mark.marks,
                                              student ? student->name
                                                      : QStringLiteral("Student %1").arg(handIn.studentId),
                                              answer.text};
            }
        }
        // By code, so capitals come first; equal names keep the hand-ins' order.
        std::stable_sort(group.answers.begin(), group.answers.end(),
                         [](const TheoryAnswer& a, const TheoryAnswer& b) { return a.student < b.student; });
        groups << std::move(group);
    }
    return groups;
}

qint64 waitingToMark(TeacherApp& app, const TAssessment& assessment) {
    qint64 waiting = 0;
    for (const TheoryGroup& group : theoryAnswers(app, assessment))
        for (const TheoryAnswer& answer : group.answers)
            if (!answer.marks) ++waiting;
    return waiting;
}

} // namespace qb
