// Filling a new test at once: the import page's start screen, the review of
// the demo's sample paper, the edit dialog, adding into the test, and the
// random draw, with the demo teacher signed in.
#include "tools/screens/screens.h"

#include "testkit/demo/demo_service.h"
#include "testkit/fake_teacher_routes.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/draw/draw_dialog.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/pages/import/edit_dialog.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void importScenes(ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(qb::TeacherSection::home);
    c.waitFor([&] { return c.find<qb::TeacherHomePage>() != nullptr; }, QStringLiteral("the teacher's home"));
    qb::openNewAssessment(c.find<qb::TeacherHomePage>(), QStringLiteral("test"));
    c.waitFor([&] { return c.find<qb::AssessmentEditorPage>() && c.find<qb::AssessmentEditorPage>()->isVisible(); },
              QStringLiteral("the new test"));
    qb::AssessmentEditorPage* editor = c.find<qb::AssessmentEditorPage>();
    editor->titleBox()->setText(QStringLiteral("Market day test"));

    // A paper of our own making; the demo reads any file as its sample paper.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Market day test.docx"));
    QFile paper(path);
    if (!paper.open(QIODevice::WriteOnly)) throw SceneFailed("the sample .docx cannot be written");
    paper.write("PK\x03\x04 Market day test");
    paper.close();
    qb::FileChooser::setChooser([path](QWidget*, qb::FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });

    const auto addButton = [&](const char* name) {
        QPushButton* b = editor->questionSection()->findChild<QPushButton*>(QString::fromLatin1(name));
        return b && b->isVisible() ? b : nullptr;
    };
    c.waitFor([&] { return addButton("addMany") != nullptr; }, QStringLiteral("the add buttons"));
    addButton("addMany")->click();
    c.waitFor([&] { return c.find<qb::QuestionImportPage>() && c.find<qb::QuestionImportPage>()->isVisible(); },
              QStringLiteral("the import page"));
    auto* page = c.find<qb::QuestionImportPage>();
    c.waitFor([&] { return page->findChild<QPushButton*>(QStringLiteral("chooseButton")) != nullptr; }, QStringLiteral("the ways in"));
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-import-start"));

    page->findChild<QPushButton*>(QStringLiteral("chooseButton"))->click();
    c.waitFor([&] { return page->state() == qb::QuestionImportPage::State::review; }, QStringLiteral("the review"), 60000);
    qb::FileChooser::setChooser({});
    // Untick one, answer one, join one, edit one.
    page->card(5)->keepBox()->click();
    QComboBox* answer = page->card(2)->answerBox();
    answer->setCurrentIndex(answer->findData(QStringLiteral("A")));
    emit answer->activated(answer->currentIndex());
    const auto idle = [&] { return page->state() == qb::QuestionImportPage::State::review; };
    page->card(3)->joinButton()->click();
    c.waitFor(idle, QStringLiteral("the join"), 60000);
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-import-review"));

    page->card(1)->editButton()->click();
    c.waitFor([&] { return c.find<qb::EditDialog>() && c.find<qb::EditDialog>()->isVisible(); }, QStringLiteral("the edit dialog"));
    c.pause(400);
    c.save(QStringLiteral("teacher-import-edit"));
    c.find<qb::EditDialog>()->saveButton()->click();
    c.waitFor([&] { return c.demo().teacherRoutes().importReads().size() == 1 && idle(); }, QStringLiteral("the edit"), 60000);
    c.pause(300);
    if (page->dropped() != QSet<qint64>{5} || page->answers().value(2) != QStringLiteral("A"))
        throw SceneFailed("the join or the edit lost a tick or an answer");

    page->addButton()->click();
    c.waitFor([&] { return c.find<qb::QuestionImportPage>() == nullptr; }, QStringLiteral("the questions added"), 60000);
    c.waitFor([&] { return editor->working().questions.size() >= 4; }, QStringLiteral("the test listing them"), 60000);
    if (editor->working().settings.value("answer_any", qb::Json()) != qb::Json(1))
        throw SceneFailed("the test did not take the paper's answer_any");
    c.pause(600);
    c.save(QStringLiteral("teacher-import-added"));

    // Pasting what another program holds on the X11 clipboard, as Word would.
    QProcess owner;
    owner.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qb_clipboard_owner")));
    owner.start();
    c.waitFor([&] { return owner.canReadLine() && owner.readLine().startsWith("owned"); }, QStringLiteral("the clipboard's owner"));
    c.waitFor([&] { return addButton("addMany") != nullptr; }, QStringLiteral("the add buttons again"));
    addButton("addMany")->click();
    c.waitFor([&] { return c.find<qb::QuestionImportPage>() && c.find<qb::QuestionImportPage>()->isVisible(); },
              QStringLiteral("the import page again"));
    page = c.find<qb::QuestionImportPage>();
    c.waitFor([&] { return page->findChild<QPushButton*>(QStringLiteral("pasteButton")) != nullptr; }, QStringLiteral("the paste button"));
    page->findChild<QPushButton*>(QStringLiteral("pasteButton"))->click();
    c.waitFor(idle, QStringLiteral("the pasted paper"), 60000);
    owner.closeWriteChannel();
    owner.waitForFinished(5000);
    const QByteArray body = c.demo().teacherRoutes().importReads().last().body;
    if (!body.contains("Version:0.9") || !body.contains("Mama Ngozi") || !body.contains("rtf1"))
        throw SceneFailed("the paste did not carry Word's forms");
    c.pause(400);
    c.save(QStringLiteral("teacher-import-pasted"));
    page->asideButton()->click();
    c.waitFor([&] { return c.find<qb::QuestionImportPage>() == nullptr; }, QStringLiteral("the paste set aside"), 60000);

    c.waitFor([&] { return addButton("draw") != nullptr; }, QStringLiteral("the draw button"));
    addButton("draw")->click();
    c.waitFor([&] { return c.find<qb::DrawDialog>() && c.find<qb::DrawDialog>()->isVisible(); }, QStringLiteral("the draw dialog"));
    qb::DrawDialog* draw = c.find<qb::DrawDialog>();
    draw->countBox()->setText(QStringLiteral("5"));
    if (!draw->topicChips().isEmpty()) draw->topicChips().first()->click();
    c.pause(400);
    c.save(QStringLiteral("teacher-draw"));
    const qsizetype before = editor->working().questions.size();
    const int wanted = std::min(5, draw->drawButton()->text().mid(5).toInt());
    draw->drawButton()->click();
    c.waitFor([&] { return editor->working().questions.size() == before + wanted; }, QStringLiteral("the drawn questions"));
    c.pause(400);
    c.save(QStringLiteral("teacher-drawn"));
    // Leave the test, so the scenes after this one find the shell's pages.
    const QPointer<qb::AssessmentEditorPage> open(editor);
    if (qb::PageStack* stack = qb::PageStack::of(editor)) stack->pop();
    c.waitFor([&] { return !open || !open->isVisible(); }, QStringLiteral("the test closed"));
}

} // namespace

QB_SCREEN_SCENE(970, "teacher-import", importScenes);
