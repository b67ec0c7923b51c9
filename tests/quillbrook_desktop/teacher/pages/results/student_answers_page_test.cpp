// A student's answers: the cards, and changing marks through a regrade.
#include "quillbrook_desktop/teacher/pages/results/student_answers_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/fake_result_routes.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;
using Reply = test::FakeHttpServer::Reply;

class StudentAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TQuestion essay = test::theoryQuestion("t1", 10);
        host.app->saveQuestion(essay);
        TQuestion choice = test::teacherQuestion("q1");
        choice.options = {{"A", "Two ![dot](asset:d.png)"}, {"B", "Three"}};
        choice.correct = QStringLiteral("A");
        host.app->saveQuestion(choice);
        TQuestion other = test::teacherQuestion("q2");
        host.app->saveQuestion(other);
        assessment = test::teacherAssessment("a1");
        assessment.authorId = 900;
        assessment.title = QStringLiteral("Biology test");
        assessment.questions = {QuestionRef::ofUuid("t1"), QuestionRef::ofUuid("q1"), QuestionRef::ofUuid("q2")};
        const Json hand{{"id", "h1"},
                        {"student_id", 11},
                        {"score", 0.75},
                        {"correct", 1},
                        {"total", 3},
                        {"marks", 8.5},
                        {"marks_total", 12},
                        {"late", true},
                        {"notes", {"Handed in late", "Left early"}},
                        {"answers", Json::array({Json{{"uuid", "t1"}, {"text", "Light"}, {"marks", 7.5},
                                                      {"feedback", "Good"}},
                                                 Json{{"uuid", "q1"}, {"chosen", "A"}, {"correct", true}, {"marks", 1}}})}};
        result = TResult::fromJson(hand);
        routes = std::make_unique<test::FakeResultRoutes>(host.session.service);
        routes->serve("a1");
    }

    StudentAnswersPage* open() {
        page = new StudentAnswersPage(*host.app, assessment, result);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    QStringList chips(const char* name) const {
        QStringList out;
        for (Chip* c : page->findChildren<Chip*>(name)) out << c->text();
        return out;
    }
    QLineEdit* box(const char* uuid) const { return page->marksBox(QuestionRef::ofUuid(uuid)); }
    bool toastShown(const QString& text) {
        return waitUntil([&] { return host.toasts().contains(text); });
    }

    test::TeacherViewHost host;
    std::unique_ptr<test::FakeResultRoutes> routes;
    TAssessment assessment;
    TResult result;
    StudentAnswersPage* page = nullptr;
};

TEST_F(StudentAnswersTest, ShowsEachAnswerWithItsMarks) {
    open();
    EXPECT_EQ(page->findChild<StyledLabel*>("answersTitle")->text(), "Ada Obi · Biology test");
    EXPECT_EQ(chips("scoreChip"), QStringList{"Score 75%"});
    EXPECT_EQ(chips("marksChip"), QStringList{"Marks 8.5 of 12.0"});
    EXPECT_EQ(chips("lateChip"), QStringList{"Handed in late"});
    EXPECT_EQ(chips("noteChip"), QStringList{"Left early"});
    EXPECT_EQ(chips("statusChip"), (QStringList{"7.5/10", "1/1", "Not answered"}));
    QStringList lines;
    for (StyledLabel* l : page->findChildren<StyledLabel*>("choseLine")) lines << l->text();
    EXPECT_EQ(lines, QStringList{"Chose A: Two [picture]"});
    EXPECT_FALSE(page->editing());
    EXPECT_TRUE(page->findChild<QPushButton*>("changeMarks")->isVisible());

    page->findChild<QPushButton*>("changeMarks")->click();
    host.settle();
    EXPECT_TRUE(page->editing());
    EXPECT_EQ(box("t1")->text(), "7.5");
    EXPECT_TRUE(box("t1")->isVisible());
    EXPECT_EQ(box("q2"), nullptr); // no answer, no box
    QStringList labels;
    for (StyledLabel* l : page->findChildren<StyledLabel*>("marksLabel")) labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Marks (of 10)", "Marks (of 1)"}));

    // What was typed stays when editing goes off and on again.
    box("t1")->setText("6");
    page->findChild<QPushButton*>("cancelEdit")->click();
    host.settle();
    page->setEditing(true);
    host.settle();
    EXPECT_EQ(box("t1")->text(), "6");
}

// A question whose text this computer does not hold says what brings it.
TEST_F(StudentAnswersTest, AQuestionNotOnThisComputerSaysWhatBringsIt) {
    assessment.questions = {QuestionRef::ofUuid("t1"), QuestionRef::ofUuid("not-synced"), QuestionRef::ofId(987654)};
    open();
    QStringList shown;
    for (QbmView* q : page->findChildren<QbmView*>()) shown << q->plainText();
    EXPECT_TRUE(shown.contains("Its text is not on this computer yet. It comes with the next sync."))
        << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains("A Quillbrook past question not on this computer yet. Tick its subject in Settings and "
                               "its past questions download at the next sync."))
        << shown.join('\n').toStdString();
}

TEST_F(StudentAnswersTest, AnUntouchedSaveResendsEveryMarkAndCloses) {
    open();
    page->setEditing(true);
    host.settle();
    routes->regradeReply = Reply::json(Json{{"changed", 0}, {"score", 0.75}});
    test::runTask(page->save());
    ASSERT_EQ(routes->regrades().size(), 1);
    EXPECT_EQ(routes->regrades()[0],
              (Json{{"student_id", 11},
                    {"marks", Json::array({Json{{"uuid", "t1"}, {"marks", 7.5}}, Json{{"uuid", "q1"}, {"marks", 1.0}}})},
                    {"reason", ""}}));
    EXPECT_TRUE(toastShown("Nothing changed."));
    EXPECT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
}

TEST_F(StudentAnswersTest, TypedMarksAreReadOrRefusedBeforeAnythingIsSent) {
    result.attemptNo = 2;
    open();
    page->setEditing(true);
    host.settle();
    for (const char* bad : {"abc", "-1", "11"}) {
        box("t1")->setText(bad);
        test::runTask(page->save());
        EXPECT_EQ(page->boxError(QuestionRef::ofUuid("t1")), "Between 0 and 10") << bad;
    }
    EXPECT_TRUE(routes->regrades().isEmpty());

    box("t1")->setText(" 2,5 ");
    box("q1")->setText("");
    page->reasonBox()->setText("  Both fine ");
    routes->regradeReply = Reply::json(Json{{"changed", 2}, {"score", 0.4}});
    test::runTask(page->save());
    ASSERT_EQ(routes->regrades().size(), 1);
    EXPECT_EQ(routes->regrades()[0],
              (Json{{"student_id", 11},
                    {"attempt_no", 2},
                    {"marks", Json::array({Json{{"uuid", "t1"}, {"marks", 2.5}}, Json{{"uuid", "q1"}, {"marks", nullptr}}})},
                    {"reason", "Both fine"}}));
    EXPECT_TRUE(toastShown("Saved: 2 answers changed. The score is now 0.4."));
}

TEST_F(StudentAnswersTest, ARefusedRegradeKeepsThePageEditing) {
    open();
    page->setEditing(true);
    host.settle();
    box("t1")->setText("9");
    routes->regradeReply = Reply::json(Json{{"message", "Marking is closed."}}, 422);
    test::runTask(page->save());
    EXPECT_TRUE(toastShown("Marking is closed."));
    EXPECT_TRUE(page->editing());
    EXPECT_EQ(box("t1")->text(), "9");
    EXPECT_EQ(host.stack->depth(), 2);
}

} // namespace
} // namespace qb
