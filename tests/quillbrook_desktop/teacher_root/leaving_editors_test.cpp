// Leaving the question, assessment and material editors in the teacher's
// window: after an edit the teacher is asked, after none (or an edit undone)
// the page just closes.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/teacher_records.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace qb {
namespace {

class LeavingEditorsTest : public test::TeacherRootTest {
protected:
    struct Editor {
        const char* name;
        std::function<QWidget*()> open;       // pushes the editor, gives it
        std::function<QWidget*(QWidget*)> box; // the box typed into
    };

    QDialog* askDialog() const {
        QDialog* found = nullptr;
        test::waitUntil([&] {
            found = shownDialog();
            return found != nullptr;
        }, 5000);
        return found;
    }
    void back(QWidget* page) {
        QTest::mouseClick(page->findChild<QPushButton*>("backButton"), Qt::LeftButton);
        settle();
    }
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, text);
    }
    static void undo(QWidget* box, int letters) {
        for (int i = 0; i < letters; ++i) QTest::keyClick(box, Qt::Key_Backspace);
    }

    QList<Editor> editors() {
        return {
            {"question editor",
             [this]() -> QWidget* {
                 TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
                 teacher->saveQuestion(question);
                 auto* page = new QuestionEditorPage(*teacher->question(QStringLiteral("q-1")), false);
                 return pushShown(page);
             },
             [](QWidget* page) -> QWidget* {
                 return static_cast<QuestionEditorPage*>(page)->topicBox();
             }},
            {"assessment editor",
             [this]() -> QWidget* {
                 TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
                 teacher->saveAssessment(exam);
                 auto* page = new AssessmentEditorPage(*teacher->assessment(QStringLiteral("a-1")), false);
                 return pushShown(page);
             },
             [](QWidget* page) -> QWidget* { return static_cast<AssessmentEditorPage*>(page)->titleBox(); }},
            {"material editor",
             [this]() -> QWidget* {
                 TMaterial note = teacher->newMaterial();
                 note.title = QStringLiteral("Fractions");
                 auto* page = new MaterialEditorPage(note, true);
                 return pushShown(page);
             },
             [](QWidget* page) -> QWidget* { return static_cast<MaterialEditorPage*>(page)->titleBox(); }},
        };
    }
};

TEST_F(LeavingEditorsTest, AfterAnEditLeavingAsksAndAfterNoneItDoesNot) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    for (const Editor& editor : editors()) {
        SCOPED_TRACE(editor.name);
        const int depth = stack()->depth();

        // Nothing changed, and an edit undone: back closes at once.
        for (const bool undone : {false, true}) {
            SCOPED_TRACE(undone ? "an edit undone" : "nothing changed");
            QPointer<QWidget> page = editor.open();
            if (undone) {
                typeInto(editor.box(page), "ab");
                undo(editor.box(page), 2);
                settle();
            }
            back(page);
            EXPECT_EQ(shownDialog(), nullptr);
            EXPECT_TRUE(test::waitUntil([&] { return stack()->depth() == depth; }));
        }

        // An edit: asked, in those words.
        QPointer<QWidget> page = editor.open();
        typeInto(editor.box(page), " extra");
        settle();
        back(page);
        QDialog* asked = askDialog();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Leave without saving your changes?");
        EXPECT_EQ(asked->findChild<QPushButton*>("answerNo")->text(), "Keep editing");
        EXPECT_EQ(asked->findChild<QPushButton*>("answerYes")->text(), "Leave");
        // "Keep editing": the page stays with what was typed.
        QTest::mouseClick(asked->findChild<QPushButton*>("answerNo"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(page);
        EXPECT_EQ(top(), page.data());
        EXPECT_TRUE(test::waitUntil([&] { return shownDialog() == nullptr; }));
        // "Leave": the page goes, the edit with it.
        back(page);
        asked = askDialog();
        ASSERT_NE(asked, nullptr);
        QTest::mouseClick(asked->findChild<QPushButton*>("answerYes"), Qt::LeftButton);
        settle();
        EXPECT_TRUE(test::waitUntil([&] { return stack()->depth() == depth; }));
        EXPECT_TRUE(test::waitUntil([&] { return shownDialog() == nullptr; }));
    }
    // What was stored stayed as it was.
    EXPECT_EQ(teacher->assessment(QStringLiteral("a-1"))->title, test::teacherAssessment(QStringLiteral("a-1")).title);
    EXPECT_TRUE(teacher->materials().isEmpty());
}

} // namespace
} // namespace qb
