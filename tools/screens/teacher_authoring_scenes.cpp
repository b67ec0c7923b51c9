// The demo teacher setting a test: the assessment editor of a new test with
// its publish checks in the status line, then the question editor written
// from it, empty and then filled in, with the preview beside the form (and
// under it on the narrow window). Leaves the home page as it found it.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/widgets/qbm_input.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::need;
using qb::screens::ScreensContext;

void typeInto(ScreensContext& c, qb::QbmInput* box, const QString& text) {
    QWidget* editor = box->editor();
    editor->setFocus();
    QTest::keyClicks(editor, text);
    c.pause(100);
}

void authoringScenes(ScreensContext& c) {
    c.teacherSignedIn();
    c.resizeWindow(ScreensContext::kWide);
    c.waitFor([&] { return c.find<qb::TeacherHomePage>() && c.find<qb::TeacherHomePage>()->isVisible(); },
              QStringLiteral("the teacher's home page"));
    qb::screens::click(c, need<QPushButton>(c.find<qb::TeacherHomePage>(), QStringLiteral("new-test")));
    c.waitFor([&] { return c.find<qb::AssessmentEditorPage>() != nullptr; }, QStringLiteral("the assessment editor"));
    auto* editor = c.find<qb::AssessmentEditorPage>();
    c.pause(600);
    // A new test: the status line names the first publish check it fails.
    c.saveBothSizes(QStringLiteral("assessment-editor-new"));

    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("writeNew")));
    c.waitFor([&] { return c.find<qb::QuestionEditorPage>() != nullptr; }, QStringLiteral("the question editor"));
    auto* question = c.find<qb::QuestionEditorPage>();
    c.pause(600);
    c.saveBothSizes(QStringLiteral("question-editor-new"));

    typeInto(c, question->stemBox(), QStringLiteral("Which of these gases is a **noble gas**?"));
    const QStringList options{QStringLiteral("Oxygen"), QStringLiteral("Neon"), QStringLiteral("Nitrogen"),
                              QStringLiteral("Chlorine")};
    for (int i = 0; i < options.size(); ++i) typeInto(c, question->optionBox(i), options[i]);
    qb::screens::click(c, need(question, QStringLiteral("right-B")));
    typeInto(c, question->findChild<qb::QbmInput*>(QStringLiteral("explanationBox")),
             QStringLiteral("Neon has a full outer shell, so it hardly reacts."));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("question-editor"));

    // Back without saving, then out of the unchanged test.
    const QPointer<QWidget> questionPage(question), editorPage(editor);
    const auto gone = [](const QPointer<QWidget>& page) { return [page] { return !page || !page->isVisible(); }; };
    qb::screens::click(c, need<QPushButton>(question, QStringLiteral("backButton")));
    c.waitFor(gone(questionPage), QStringLiteral("the question editor closed"));
    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("backButton")));
    c.waitFor(gone(editorPage), QStringLiteral("the assessment editor closed"));
}

} // namespace

QB_SCREEN_SCENE(945, "assessment-editor", authoringScenes);
