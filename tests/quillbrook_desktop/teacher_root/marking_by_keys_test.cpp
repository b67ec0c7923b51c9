// A stack of theory answers marked with the keys alone in the teacher's
// window, and the comments as they show once saved.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "testkit/teacher_records.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace qb {
namespace {

Json handIn(const QString& id, qint64 studentId, const QString& text, std::optional<double> marks = std::nullopt,
            std::optional<QString> feedback = std::nullopt) {
    Json answer{{"uuid", "t1"}, {"answer_id", id + "-t1"}, {"text", text}};
    if (marks) answer["marks"] = *marks;
    if (feedback) answer["feedback"] = *feedback;
    return Json{{"id", id}, {"assessment_uuid", "a1"}, {"student_id", studentId}, {"score", 0},
                {"answers", Json::array({answer})}};
}

class MarkingByKeysTest : public test::TeacherRootTest {
protected:
    MarkingPage* openMarking(QSize size = {1280, 800}) {
        open(size);
        if (HasFatalFailure()) return nullptr;
        TQuestion t1 = test::theoryQuestion("t1", 5);
        teacher->saveQuestion(t1);
        TAssessment a = test::teacherAssessment("a1");
        a.title = QStringLiteral("Biology test");
        a.questions = {QuestionRef::ofUuid("t1")};
        teacher->saveAssessment(a);
        for (const Json& h : hands) teacher->db()->takeResult(h);
        teacher->notifyListeners();
        auto* page = new MarkingPage(*teacher->assessment("a1"));
        pushShown(page);
        return page;
    }
    static MarkRow* row(MarkingPage* page, const QString& answerId) {
        return page->findChild<MarkRow*>("mark-" + answerId);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Keys go where the focus is, as on the keyboard; with no focus they
    // go to the window.
    void keys(const QString& text) {
        QTest::keyClicks(focused() ? focused() : window, text);
        settle();
    }
    void key(Qt::Key k) {
        QTest::keyClick(focused() ? focused() : window, k);
        settle();
    }

    QList<Json> hands{handIn("h1", 11, "Light"), handIn("h2", 12, "The sun"), handIn("h3", 13, "Chlorophyll")};
};

TEST_F(MarkingByKeysTest, ThreeAnswersMarkedAndCommentedWithTheKeysAlone) {
    MarkingPage* page = openMarking();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rows().size(), 3);
    const QPointer<MarkRow> first = row(page, "h1-t1");
    QTest::mouseClick(first->marksBox(), Qt::LeftButton);
    settle();
    ASSERT_EQ(focused(), first->marksBox());

    // Marks, Tab, comment (spaces and all), Tab to "Save", Space.
    keys("3");
    key(Qt::Key_Tab);
    ASSERT_TRUE(first);
    EXPECT_EQ(focused(), first->commentBox()) << "Tab goes from the marks to the comment";
    keys("Good start, name the gas");
    ASSERT_TRUE(first) << "the comment's letters saved the mark";
    key(Qt::Key_Tab);
    ASSERT_TRUE(first);
    EXPECT_EQ(focused(), first->findChild<QPushButton*>("saveMark"));
    key(Qt::Key_Space);
    ASSERT_NE(row(page, "h2-t1"), nullptr);
    EXPECT_EQ(focused(), row(page, "h2-t1")->marksBox()) << "after a save the next answer's marks box";

    // Marks, Tab, comment, Enter.
    keys("4");
    key(Qt::Key_Tab);
    keys("Fine work");
    key(Qt::Key_Return);
    ASSERT_NE(row(page, "h3-t1"), nullptr);
    EXPECT_EQ(focused(), row(page, "h3-t1")->marksBox());

    // Marks, Tab, comment, Tab, Enter on "Save".
    keys("2.3");
    key(Qt::Key_Tab);
    keys("Look again at the leaf");
    key(Qt::Key_Tab);
    key(Qt::Key_Space);

    EXPECT_EQ(top(), page) << "the keys never left the page";
    const struct {
        const char* id;
        double marks;
        const char* comment;
    } expected[] = {{"h1-t1", 3, "Good start, name the gas"}, {"h2-t1", 4, "Fine work"},
                    {"h3-t1", 2.5, "Look again at the leaf"}};
    for (const auto& e : expected) {
        const AnswerMark stored = teacher->markOf(QString(e.id), std::nullopt, std::nullopt);
        EXPECT_TRUE(stored.local) << e.id;
        EXPECT_EQ(stored.marks, e.marks) << e.id;
        EXPECT_EQ(stored.feedback, QString(e.comment)) << e.id;
    }
    EXPECT_EQ(page->rows().size(), 0);
}

TEST_F(MarkingByKeysTest, WithEveryAnswerListedTheKeysGoRowToRowAndTheBoxShowsTheMarkKept) {
    MarkingPage* page = openMarking();
    ASSERT_NE(page, nullptr);
    page->setOnlyWaiting(false);
    settle();
    MarkRow* first = row(page, "h1-t1");
    MarkRow* second = row(page, "h2-t1");
    first->marksBox()->setFocus(Qt::MouseFocusReason);
    settle();
    for (QWidget* next : QList<QWidget*>{first->commentBox(), first->findChild<QPushButton*>("saveMark"), second->marksBox()}) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << next->objectName().toStdString();
    }
    first->marksBox()->setFocus(Qt::MouseFocusReason);
    keys("2.3");
    key(Qt::Key_Return);
    EXPECT_EQ(teacher->markOf(QString("h1-t1"), std::nullopt, std::nullopt).marks, 2.5);
    EXPECT_EQ(row(page, "h1-t1")->marksBox()->text(), "2.5") << "the box shows the mark as kept";
    EXPECT_EQ(focused(), row(page, "h2-t1")->marksBox());
}

// Enter on the last answer waiting leaves the focus in the page's content:
// the next Space does not press the back arrow and leave the page.
TEST_F(MarkingByKeysTest, AfterTheLastMarkTheFocusStaysInThePage) {
    hands = {handIn("h1", 11, "Light"), handIn("h2", 12, "The sun")};
    MarkingPage* page = openMarking();
    ASSERT_NE(page, nullptr);
    auto* back = page->findChild<QPushButton*>("backButton");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(row(page, "h1-t1")->marksBox(), Qt::LeftButton);
    settle();
    keys("3");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), row(page, "h2-t1")->marksBox());
    keys("4");
    key(Qt::Key_Return);
    ASSERT_EQ(page->rows().size(), 0);
    ASSERT_NE(focused(), nullptr);
    EXPECT_NE(focused(), back) << "the focus went to the back arrow";
    EXPECT_TRUE(page->isAncestorOf(focused()) && !back->parentWidget()->isAncestorOf(focused()))
        << "the focus left the page's content for " << focused()->objectName().toStdString();
    key(Qt::Key_Space);
    EXPECT_EQ(top(), page) << "Space left the page";
    EXPECT_EQ(teacher->markOf(QString("h2-t1"), std::nullopt, std::nullopt).marks, 4);
}

TEST_F(MarkingByKeysTest, ASavedCommentShowsWholeAtEveryWidth) {
    const QString comment = QStringLiteral(
        "A good start: you name the light and the leaf, but say what the plant makes from them and where the "
        "water comes in.");
    hands = {handIn("h1", 11, "Light", 3, comment)};
    MarkingPage* page = openMarking();
    ASSERT_NE(page, nullptr);
    page->setOnlyWaiting(false);
    settle();
    // Wide rows and stacked ones, the comment wrapping to different lines.
    for (const int width : {1480, 1280, 1024, 900, 800, 1280}) {
        window->resize(width, 800);
        settle();
        QPlainTextEdit* box = row(page, "h1-t1")->commentBox();
        EXPECT_EQ(box->toPlainText(), comment);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "at " << width << " px the box scrolls";
        EXPECT_GE(box->height(), 2 * box->fontMetrics().lineSpacing()) << width;
    }
}

} // namespace
} // namespace qb
