// "Close now" and "Release results" in the assessment editor of the
// teacher's window: each asks once, and only the yes does it.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/teacher_records.h"

#include <QPushButton>
#include <QTest>

namespace qb {
namespace {

class HardToUndoTest : public test::TeacherRootTest {
protected:
    AssessmentEditorPage* editor() const { return qobject_cast<AssessmentEditorPage*>(top()); }
    // Presses the editor's action, then the dialog's answer; the dialog's title.
    QString pressThenAnswer(const char* action, const char* answer) {
        auto* button = editor()->findChild<QPushButton*>(QString::fromLatin1(action));
        if (!button) return QStringLiteral("<no %1>").arg(QString::fromLatin1(action));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QDialog* asked = nullptr;
        if (!test::waitUntil([&] { return (asked = shownDialog()) != nullptr; }, 5000)) return QStringLiteral("<none>");
        const QString title = asked->findChild<StyledLabel*>("askTitle")->text();
        QTest::mouseClick(asked->findChild<QPushButton*>(QString::fromLatin1(answer)), Qt::LeftButton);
        settle();
        test::waitUntil([&] { return shownDialog() == nullptr; }, 5000);
        return title;
    }
};

TEST_F(HardToUndoTest, CloseNowAndReleaseResultsAskOnce) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
    exam.publish = true;
    exam.publishedAt = teacher->now();
    teacher->saveAssessment(exam);
    pushShown(new AssessmentEditorPage(*teacher->assessment(QStringLiteral("a-1")), false));
    ASSERT_NE(editor(), nullptr);

    EXPECT_EQ(pressThenAnswer("action-close", "answerNo"), "Close it now?");
    EXPECT_FALSE(teacher->assessment(QStringLiteral("a-1"))->close) << "kept open";
    EXPECT_EQ(pressThenAnswer("action-close", "answerYes"), "Close it now?");
    EXPECT_TRUE(teacher->assessment(QStringLiteral("a-1"))->close);

    EXPECT_EQ(pressThenAnswer("action-release", "answerNo"), "Release the results?");
    EXPECT_FALSE(teacher->assessment(QStringLiteral("a-1"))->release) << "not yet";
    EXPECT_EQ(pressThenAnswer("action-release", "answerYes"), "Release the results?");
    EXPECT_TRUE(teacher->assessment(QStringLiteral("a-1"))->release);
}

} // namespace
} // namespace qb
