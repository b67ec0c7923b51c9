// The theory answers of an assessment's hand-ins and the count still waiting.
#include "quillbrook/teacher/theory_answers.h"

#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::TeacherSession;

Json answerTo(const QString& uuid, const std::optional<QString>& answerId, const QString& text,
              std::optional<double> marks = std::nullopt) {
    Json a{{"uuid", uuid}, {"text", text}};
    if (answerId) a["answer_id"] = *answerId;
    if (marks) a["marks"] = *marks;
    return a;
}

Json handIn(const QString& id, qint64 studentId, Json answers, bool extra = false) {
    return Json{{"id", id},         {"assessment_uuid", "a1"}, {"student_id", studentId},
                {"score", 0},       {"extra", extra},          {"answers", std::move(answers)}};
}

class TheoryAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &session.signedIn();
        app->db()->setJson("roster", Json{{"students", Json::array({Json{{"id", 11}, {"name", "ada Obi"}},
                                                                    Json{{"id", 12}, {"name", "Bola Ade"}}})}});
        for (const QString& uuid : {QString("t1"), QString("t2")}) {
            TQuestion q = test::theoryQuestion(uuid);
            app->saveQuestion(q);
        }
        TQuestion objective = test::teacherQuestion("s1");
        app->saveQuestion(objective);
        assessment = test::teacherAssessment("a1");
        // A past question, a theory question, an objective one, one not
        // here, and a theory question nobody answered.
        assessment.questions = {QuestionRef::ofId(7), QuestionRef::ofUuid("t1"), QuestionRef::ofUuid("s1"),
                                QuestionRef::ofUuid("gone"), QuestionRef::ofUuid("t2")};
    }

    TeacherSession session;
    TeacherApp* app = nullptr;
    TAssessment assessment;
};

TEST_F(TheoryAnswersTest, OneGroupPerTheoryQuestionWithEveryAttemptsAnswer) {
    app->db()->takeResult(handIn("h1", 11, Json::array({answerTo("t1", "h1-t1", "Light", 4),
                                                        answerTo("s1", "h1-s1", "B")})));
    app->db()->takeResult(handIn("h2", 1234, Json::array({answerTo("t1", "h2-t1", "Sun"),
                                                          answerTo("t1", std::nullopt, "no id")})));
    // Ada's extra attempt: its own hand-in, its own answer.
    app->db()->takeResult(handIn("h3", 11, Json::array({answerTo("t1", "h3-t1", "Leaves")}), true));
    app->db()->takeResult(handIn("h4", 12, Json::array({answerTo("t1", "h4-t1", "Water")})));

    const QList<TheoryGroup> groups = theoryAnswers(*app, assessment);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].number, 2);
    EXPECT_EQ(groups[0].question.uuid, "t1");
    EXPECT_EQ(groups[1].number, 5);
    EXPECT_TRUE(groups[1].answers.isEmpty());

    QStringList order;
    for (const TheoryAnswer& a : groups[0].answers) order << a.student + ":" + a.answerId;
    // By code: capitals first, so "Student 1234" and "Bola" before "ada".
    EXPECT_EQ(order, (QStringList{"Bola Ade:h4-t1", "Student 1234:h2-t1", "ada Obi:h1-t1", "ada Obi:h3-t1"}));
    EXPECT_EQ(groups[0].answers[2].marks, 4.0);
    EXPECT_EQ(groups[0].answers[2].text, "Light");
    EXPECT_EQ(waitingToMark(*app, assessment), 3);

    // A mark given here counts at once and is the teacher's own.
    app->markAnswer("h2-t1", " Good ", 3.3);
    const TheoryAnswer marked = theoryAnswers(*app, assessment)[0].answers[1];
    EXPECT_TRUE(marked.local);
    EXPECT_EQ(marked.marks, 3.5);
    EXPECT_EQ(marked.feedback, "Good");
    EXPECT_EQ(waitingToMark(*app, assessment), 2);
}

TEST_F(TheoryAnswersTest, NoTheoryQuestionMeansNoGroupsAndNothingWaiting) {
    assessment.questions = {QuestionRef::ofId(7), QuestionRef::ofUuid("s1"), QuestionRef::ofUuid("gone")};
    app->db()->takeResult(handIn("h1", 11, Json::array({answerTo("s1", "h1-s1", "B")})));
    EXPECT_TRUE(theoryAnswers(*app, assessment).isEmpty());
    EXPECT_EQ(waitingToMark(*app, assessment), 0);
}

} // namespace
} // namespace qb
