// The wheel over every teacher page's drop-downs, spin boxes and sliders,
// each just used and so focused, in the teacher's window: nothing changes.
#include "teacher_root.h"

#include "../wheel/wheel_turns.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "testkit/teacher_records.h"

namespace qb {
namespace {

class TeacherWheelTest : public test::TeacherRootTest {};

TEST_F(TeacherWheelTest, EveryTeacherPageAndBothEditorsKeepWhatTheWheelPassesOver) {
    open();
    teacher->db()->setJson(QStringLiteral("school"), Json{{"scoreloft", true}, {"scoreloft_scores", true}});
    TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
    teacher->saveAssessment(exam);
    TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
    teacher->saveQuestion(question);
    int wheeled = 0;
    for (TeacherSection section : allTeacherSections()) {
        shell->nav().go(section);
        settle();
        wheeled += test::wheelOverEveryControl(shell, "teacher " + teacherSectionLabel(section).toStdString());
    }
    EXPECT_GE(wheeled, 1);

    // The assessment's details: "Students see their results" among them.
    auto* editor = new AssessmentEditorPage(*teacher->assessment(QStringLiteral("a-1")), false);
    pushShown(editor);
    const TAssessment before = editor->working();
    EXPECT_GE(test::wheelOverEveryControl(editor, "assessment editor"), 1);
    EXPECT_EQ(editor->working().settings, before.settings);
    EXPECT_EQ(editor->working().subjectId, before.subjectId);
    EXPECT_FALSE(editor->changed());

    auto* questionEditor = new QuestionEditorPage(*teacher->question(QStringLiteral("q-1")), false);
    pushShown(questionEditor);
    const TQuestion shown = questionEditor->working();
    EXPECT_GE(test::wheelOverEveryControl(questionEditor, "question editor"), 1);
    EXPECT_EQ(questionEditor->working().subjectId, shown.subjectId);
    EXPECT_EQ(questionEditor->working().classLevel, shown.classLevel);
    EXPECT_EQ(questionEditor->working().correct, shown.correct);
}

} // namespace
} // namespace qb
