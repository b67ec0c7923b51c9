#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/async.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(MarkTextTest, WholeMarksWithoutDecimalsOthersWithOne) {
    struct Case {
        double mark;
        const char* text;
    };
    for (const Case& c : {Case{4, "4"}, Case{0, "0"}, Case{7.5, "7.5"}, Case{3.96, "4.0"}, Case{2.25, "2.3"}})
        EXPECT_EQ(teacherMarkText(c.mark), c.text) << c.mark;
}

TEST(MarkTextTest, ReadsTypedMarksWithinTheQuestionsMarks) {
    EXPECT_EQ(readMark("3,5", 5), 3.5);
    EXPECT_EQ(readMark(" 4 ", 5), 4.0);
    EXPECT_EQ(readMark("5", 5), 5.0);
    EXPECT_EQ(readMark("0", 5), 0.0);
    for (const char* bad : {"", "  ", "-1", "6", "abc", "nan", "inf", "1e999"})
        EXPECT_EQ(readMark(bad, 5), std::nullopt) << bad;
}

Json answerTo(const QString& uuid, const QString& answerId, const QString& text,
              std::optional<double> marks = std::nullopt) {
    Json a{{"uuid", uuid}, {"answer_id", answerId}, {"text", text}};
    if (marks) a["marks"] = *marks;
    return a;
}

Json handIn(const QString& id, qint64 studentId, Json answers, bool extra = false) {
    return Json{{"id", id}, {"assessment_uuid", "a1"}, {"student_id", studentId}, {"score", 0}, {"extra", extra},
                {"answers", std::move(answers)}};
}

class MarkingPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TQuestion t1 = test::theoryQuestion("t1", 5);
        t1.stem = QStringLiteral("![A leaf](asset:leaf.png)\nExplain photosynthesis.");
        t1.explanation = QStringLiteral("Plants make food from light.");
        host.app->saveQuestion(t1);
        TQuestion t2 = test::theoryQuestion("t2", 1);
        host.app->saveQuestion(t2);
        assessment = test::teacherAssessment("a1");
        assessment.title = QStringLiteral("Biology test");
        assessment.questions = {QuestionRef::ofUuid("t1"), QuestionRef::ofUuid("t2")};
        host.app->db()->takeResult(handIn("h1", 11, Json::array({answerTo("t1", "h1-t1", "Light", 4)})));
        host.app->db()->takeResult(handIn("h2", 1234, Json::array({answerTo("t1", "h2-t1", "  The sun  ")})));
        // Ada's extra attempt is listed beside her first.
        host.app->db()->takeResult(handIn("h3", 11, Json::array({answerTo("t1", "h3-t1", "")}), true));
    }
    void open() {
        page = host.put(new MarkingPage(assessment));
        host.settle();
    }
    MarkRow* row(const QString& answerId) const { return page->findChild<MarkRow*>("mark-" + answerId); }
    QStringList students() const {
        QStringList out;
        for (MarkRow* r : page->rows()) out << r->answer().student;
        return out;
    }
    QString text(const char* name) const { return page->findChild<StyledLabel*>(name)->text(); }
    void type(const QString& answerId, const QString& marks) {
        row(answerId)->marksBox()->setText(marks);
        row(answerId)->save();
        host.settle();
    }

    test::TeacherViewHost host;
    TAssessment assessment;
    MarkingPage* page = nullptr;
};

TEST_F(MarkingPageTest, ListsTheAnswersWaitingQuestionByQuestion) {
    open();
    EXPECT_EQ(text("markingTitle"), "Mark: Biology test");
    EXPECT_EQ(text("waitingLine"), "2 answers wait to be marked.");
    EXPECT_TRUE(page->findChild<ChoiceChip*>("onlyWaiting")->isChecked());
    QStringList headings;
    for (auto* h : page->findChildren<StyledLabel*>("questionHeading")) headings << h->text();
    EXPECT_EQ(headings, (QStringList{"Question 1 · 5 marks", "Question 2 · 1 mark"}));
    EXPECT_EQ(page->findChild<QWidget*>("question-1")->findChild<StyledLabel*>("questionWaiting")->text(),
              "2 of 3 waiting");
    EXPECT_EQ(page->findChild<QWidget*>("question-2")->findChild<StyledLabel*>("questionWaiting")->text(),
              "0 of 0 waiting");
    EXPECT_NE(page->findChild<QWidget*>("question-2")->findChild<StyledLabel*>("nobodyAnswered"), nullptr);
    // Ada's marked answer is not listed while only those waiting are.
    EXPECT_EQ(students(), (QStringList{"Ada Obi", "Student 1234"}));
    EXPECT_EQ(row("h2-t1")->findChild<QLabel*>("answerText")->text(), "The sun");
    EXPECT_EQ(row("h3-t1")->findChild<QLabel*>("answerText")->text(), "No answer");

    page->findChild<ChoiceChip*>("onlyWaiting")->click();
    host.settle();
    EXPECT_EQ(students(), (QStringList{"Ada Obi", "Ada Obi", "Student 1234"}));
    EXPECT_EQ(row("h1-t1")->chipText(), "Marked 4/5");
    EXPECT_EQ(row("h1-t1")->marksBox()->text(), "4");
}

TEST_F(MarkingPageTest, SavingChecksTheMarkAndStoresItToTheNearestHalf) {
    open();
    for (const char* bad : {"", "-1", "6"}) {
        type("h2-t1", bad);
        EXPECT_EQ(row("h2-t1")->error(), "Between 0 and 5") << bad;
    }
    EXPECT_FALSE(host.app->markOf(QString("h2-t1"), std::nullopt, std::nullopt).local);

    row("h2-t1")->commentBox()->setPlainText(" Good start ");
    type("h2-t1", "2.3");
    const AnswerMark stored = host.app->markOf(QString("h2-t1"), std::nullopt, std::nullopt);
    EXPECT_TRUE(stored.local);
    EXPECT_EQ(stored.marks, 2.5);
    EXPECT_EQ(stored.feedback, "Good start");
    // It leaves the waiting list and the counts fall.
    EXPECT_EQ(row("h2-t1"), nullptr);
    EXPECT_EQ(text("waitingLine"), "1 answer waits to be marked.");
    EXPECT_EQ(page->findChild<QWidget*>("question-1")->findChild<StyledLabel*>("questionWaiting")->text(),
              "1 of 3 waiting");

    // With the filter off the row shows the local mark while the box keeps what was typed.
    page->setOnlyWaiting(false);
    host.settle();
    EXPECT_EQ(row("h2-t1")->chipText(), "Marked here · not sent yet");
    EXPECT_EQ(row("h2-t1")->marksBox()->text(), "2.5"); // a row made anew starts from the mark
    row("h2-t1")->marksBox()->setText("3,5");
    row("h2-t1")->findChild<QPushButton*>("saveMark")->click();
    host.settle();
    EXPECT_EQ(host.app->markOf(QString("h2-t1"), std::nullopt, std::nullopt).marks, 3.5);
    EXPECT_EQ(row("h2-t1")->marksBox()->text(), "3.5"); // the mark as kept
    EXPECT_EQ(row("h2-t1")->error(), "");
}

// The comment box: Enter saves the mark as the marks box does, Shift+Enter
// starts a new line, and the box is tall enough for the lines it shows.
TEST_F(MarkingPageTest, EnterInTheCommentSavesAndShiftEnterStartsALine) {
    open();
    MarkRow* marking = row("h2-t1");
    QPlainTextEdit* comment = marking->commentBox();
    const int line = comment->fontMetrics().lineSpacing();
    EXPECT_GE(comment->viewport()->height(), line + 2 * int(comment->document()->documentMargin()));

    // A wrong mark shows its error, which goes once the mark is mended.
    marking->marksBox()->setFocus();
    QTest::keyClicks(marking->marksBox(), "9");
    QTest::keyClick(marking->marksBox(), Qt::Key_Return);
    EXPECT_EQ(marking->error(), "Between 0 and 5");
    QTest::keyClick(marking->marksBox(), Qt::Key_Backspace);
    QTest::keyClicks(marking->marksBox(), "3.5");
    EXPECT_EQ(marking->error(), "");

    comment->setFocus();
    QTest::keyClicks(comment, "Avogadro");
    QTest::keyClick(comment, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(comment, "well used");
    host.settle();
    EXPECT_EQ(comment->toPlainText(), "Avogadro\nwell used");
    EXPECT_GE(comment->viewport()->height(), 2 * line) << "both lines show";
    EXPECT_FALSE(host.app->markOf(QString("h2-t1"), std::nullopt, std::nullopt).local);
    QTest::keyClick(comment, Qt::Key_Return);
    host.settle();
    const AnswerMark stored = host.app->markOf(QString("h2-t1"), std::nullopt, std::nullopt);
    EXPECT_TRUE(stored.local);
    EXPECT_EQ(stored.marks, 3.5);
    EXPECT_EQ(stored.feedback, "Avogadro\nwell used");
}

TEST_F(MarkingPageTest, ARowKeepsWhatWasTypedAcrossRedraws) {
    open();
    MarkRow* before = row("h3-t1");
    before->marksBox()->setText("1.");
    before->commentBox()->setPlainText("Say more");
    host.app->notifyListeners(); // a sync brought something
    host.settle();
    EXPECT_EQ(row("h3-t1"), before);
    EXPECT_EQ(before->marksBox()->text(), "1.");
    EXPECT_EQ(before->commentBox()->toPlainText(), "Say more");

    type("h3-t1", "5");
    type("h2-t1", "0");
    EXPECT_EQ(text("waitingLine"), "Every answer is marked.");
    EXPECT_NE(page->findChild<QWidget*>("question-1")->findChild<StyledLabel*>("allMarked"), nullptr);
}

TEST_F(MarkingPageTest, PushedOverTheWindowAndLeftByItsBackArrow) {
    page = new MarkingPage(assessment);
    bool closed = false;
    auto pushed = [](PageStack* stack, MarkingPage* p, bool& done) -> QCoro::Task<void> {
        co_await stack->push(p);
        done = true;
    };
    auto running = pushed(host.stack, page, closed);
    host.settle();
    EXPECT_EQ(host.stack->depth(), 2);
    EXPECT_EQ(students(), (QStringList{"Ada Obi", "Student 1234"}));
    page->findChild<QPushButton*>("backButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(host.stack->depth(), 1);
}

TEST_F(MarkingPageTest, AnAssessmentWithoutTheoryQuestionsSaysSo) {
    assessment.questions = {QuestionRef::ofId(7)};
    open();
    EXPECT_NE(page->findChild<StyledLabel*>("noTheory"), nullptr);
    EXPECT_EQ(text("noTheory"), "This assessment has no theory questions.");
}

} // namespace
} // namespace qb
