// The demo teacher setting a test: the assessment editor of a new test with
// its publish checks in the status line, then the question editor written
// from it, empty and then filled in, with the preview beside the form (and
// under it on the narrow window). Then the whole walk as a teacher would
// make it: title, a class and times, an objective question with a picture
// and a theory question, the theory question dragged first (it goes back
// last), publishing, and the service holding the test after the sync.
// Both leave the home page as they found it.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/pickers.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

using qb::screens::need;
using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void typeInto(ScreensContext& c, qb::QbmInput* box, const QString& text) {
    QWidget* editor = box->editor();
    editor->setFocus();
    QTest::keyClicks(editor, text);
    c.pause(100);
}

// The shown page of that class (a page replaced or closed may linger
// hidden until it is deleted).
template <class Page>
Page* shownPage(ScreensContext& c, const QString& what, const QWidget* besides = nullptr) {
    Page* found = nullptr;
    c.waitFor(
        [&] {
            found = nullptr;
            for (Page* page : c.app().findChildren<Page*>())
                if (page != besides && page->isVisible()) found = page;
            return found != nullptr;
        },
        what);
    return found;
}

// "New test" on the demo teacher's home page.
qb::AssessmentEditorPage* openNewTest(ScreensContext& c) {
    c.teacherSignedIn();
    c.resizeWindow(ScreensContext::kWide);
    auto* home = shownPage<qb::TeacherHomePage>(c, QStringLiteral("the teacher's home page"));
    qb::screens::click(c, need<QPushButton>(home, QStringLiteral("new-test")));
    return shownPage<qb::AssessmentEditorPage>(c, QStringLiteral("the assessment editor"));
}

void authoringScenes(ScreensContext& c) {
    auto* editor = openNewTest(c);
    c.pause(600);
    // A new test: the status line names the first publish check it fails.
    c.saveBothSizes(QStringLiteral("assessment-editor-new"));

    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("writeNew")));
    auto* question = shownPage<qb::QuestionEditorPage>(c, QStringLiteral("the question editor"));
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
    // Down to the option rows and the explanation: the letters' badges,
    // the right one green.
    need<QScrollArea>(question, QStringLiteral("formColumn"))
        ->ensureWidgetVisible(question->findChild<qb::QbmInput*>(QStringLiteral("explanationBox")));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("question-editor-options"));
    // The same question as the other two kinds: the panel of the kind and
    // the note under the explanation follow it.
    qb::screens::click(c, need<QPushButton>(question, QStringLiteral("kind-gap")));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("question-editor-gap"));
    qb::screens::click(c, need<QPushButton>(question, QStringLiteral("kind-theory")));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("question-editor-theory"));

    // Back without saving, then out of the unchanged test.
    const QPointer<QWidget> questionPage(question), editorPage(editor);
    const auto gone = [](const QPointer<QWidget>& page) { return [page] { return !page || !page->isVisible(); }; };
    qb::screens::click(c, need<QPushButton>(question, QStringLiteral("backButton")));
    c.waitFor(gone(questionPage), QStringLiteral("the question editor closed"));
    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("backButton")));
    c.waitFor(gone(editorPage), QStringLiteral("the assessment editor closed"));
}

// The dialog of that name once it is shown.
QDialog* shownDialog(ScreensContext& c, const QString& name, const QString& what) {
    QDialog* found = nullptr;
    c.waitFor(
        [&] {
            found = nullptr;
            for (QDialog* d : c.app().findChildren<QDialog*>(name))
                if (d->isVisible()) found = d;
            return found != nullptr;
        },
        what);
    return found;
}

// A date, then a time, through the program's own pickers: the calendar moved
// `days` on from what it offers.
void pickTime(ScreensContext& c, qb::TimeField* field, int days) {
    qb::screens::click(c, field->valueButton());
    QDialog* date = shownDialog(c, QStringLiteral("pickerDialog"), QStringLiteral("the date picker"));
    auto* calendar = need<QCalendarWidget>(date, QStringLiteral("pickerCalendar"));
    calendar->setSelectedDate(calendar->selectedDate().addDays(days));
    c.pause(200);
    need(date, QStringLiteral("pickerOk"))->click();
    c.waitFor([&] { return !date->isVisible(); }, QStringLiteral("the date picker closed"));
    QDialog* time = shownDialog(c, QStringLiteral("pickerDialog"), QStringLiteral("the time picker"));
    need(time, QStringLiteral("pickerOk"))->click();
    c.pause(400);
}

QString picturePath() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xF2, 0xFE));
    QPainter p(&image);
    p.setPen(QPen(QColor(0x0B, 0x6A, 0x8A), 6));
    p.drawLine(20, 180, 300, 20);
    p.end();
    const QString path = QDir::temp().filePath(QStringLiteral("quillbrook-walk-graph.png"));
    image.save(path, "PNG");
    return path;
}

void authoringWalk(ScreensContext& c) {
    c.teacherSignedIn();
    qb::TeacherApp* app = c.accounts().teacherApp();
    if (!app || !app->account()) throw SceneFailed("no staff account");
    auto* editor = openNewTest(c);
    c.pause(400);

    // Title, a class and the times.
    editor->titleBox()->setFocus();
    QTest::keyClicks(editor->titleBox(), QStringLiteral("Week 4 test"));
    qb::screens::click(c, need<QPushButton>(need<QWidget>(editor, QStringLiteral("classesChosen")),
                                            QStringLiteral("chooseButton")));
    auto* classes = qobject_cast<qb::PickerDialog*>(
        shownDialog(c, QStringLiteral("multiPicker"), QStringLiteral("the class picker")));
    if (!classes || classes->rows().isEmpty()) throw SceneFailed("the class picker offers no class");
    classes->rows().first()->click();
    c.pause(300);
    c.save(QStringLiteral("walk-classes"));
    classes->chooseButton()->click();
    c.pause(400);
    pickTime(c, need<qb::TimeField>(editor, QStringLiteral("opensField")), 1);
    pickTime(c, need<qb::TimeField>(editor, QStringLiteral("closesField")), 8);
    c.save(QStringLiteral("walk-details"));

    // An objective question with a picture, chosen in the file dialog.
    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("writeNew")));
    QPointer<qb::QuestionEditorPage> objective(shownPage<qb::QuestionEditorPage>(c, QStringLiteral("the question editor")));
    typeInto(c, objective->stemBox(), QStringLiteral("The graph shows a car's distance. What is it doing?"));
    const QStringList options{QStringLiteral("Standing still"), QStringLiteral("Moving at a steady speed"),
                              QStringLiteral("Slowing down"), QStringLiteral("Going backwards")};
    for (int i = 0; i < options.size(); ++i) typeInto(c, objective->optionBox(i), options[i]);
    qb::screens::click(c, need(objective, QStringLiteral("right-B")));
    need<QPushButton>(objective, QStringLiteral("pictureButton"))->click();
    QFileDialog* files = nullptr;
    c.waitFor([&] { return (files = c.find<QFileDialog>()) && files->isVisible(); }, QStringLiteral("the file dialog"));
    files->selectFile(picturePath());
    c.pause(300);
    static_cast<QDialog*>(files)->accept(); // as the dialog's Open button does
    c.waitFor([&] { return objective->currentPicture().has_value(); }, QStringLiteral("the chosen picture"));
    c.pause(600);
    c.save(QStringLiteral("walk-objective"));
    need<QPushButton>(objective, QStringLiteral("saveAnotherButton"))->click();

    // Then a theory question, saved back into the test.
    auto* theory = shownPage<qb::QuestionEditorPage>(c, QStringLiteral("the next question editor"), objective);
    qb::screens::click(c, need<QPushButton>(theory, QStringLiteral("kind-theory")));
    typeInto(c, theory->stemBox(), QStringLiteral("Explain how a distance-time graph shows speed."));
    theory->marksBox()->setFocus();
    theory->marksBox()->selectAll();
    QTest::keyClicks(theory->marksBox(), QStringLiteral("10"));
    c.pause(600);
    c.save(QStringLiteral("walk-theory"));
    const QPointer<QWidget> theoryPage(theory);
    need<QPushButton>(theory, QStringLiteral("saveButton"))->click();
    c.waitFor([&] { return !theoryPage || !theoryPage->isVisible(); }, QStringLiteral("back in the test"));
    c.pause(400);
    if (editor->working().questions.size() != 2) throw SceneFailed("the test does not hold both questions");

    // The theory question dragged first goes back last.
    const QList<qb::QuestionRef> before = editor->working().questions;
    const QList<QWidget*> handles = editor->questionSection()->findChildren<QWidget*>(QStringLiteral("dragHandle"));
    if (handles.size() != 2) throw SceneFailed("the lines have no drag handles");
    QWidget* last = handles.last();
    QWidget* lines = need<QWidget>(editor->questionSection(), QStringLiteral("questionLines"));
    QTest::mousePress(last, Qt::LeftButton, Qt::NoModifier, last->rect().center());
    QTest::mouseRelease(last, Qt::LeftButton, Qt::NoModifier, last->mapFrom(lines, QPoint(20, -4)));
    c.pause(500);
    if (!editor->changed()) throw SceneFailed("the drop did not reach the list");
    if (editor->working().questions != before) throw SceneFailed("the theory question did not go back last");
    c.save(QStringLiteral("walk-questions"));

    // Publish, then the sync carries it up.
    auto* publish = need<QPushButton>(editor, QStringLiteral("action-publish"));
    if (!publish->isEnabled()) throw SceneFailed("publishing is refused");
    publish->click();
    c.pause(600);
    c.save(QStringLiteral("walk-published"));
    const QString uuid = editor->working().uuid;
    qb::spawn(app->sync(false), "walk sync");
    const qb::test::FakeTeacherRoutes& routes = c.demo().teacherRoutes();
    const auto held = [&] {
        const auto kept = routes.kept().constFind(uuid);
        return kept != routes.kept().constEnd() && kept->value("published", false) == true &&
               kept->value("questions", qb::Json::array()).size() == 2;
    };
    try {
        c.waitFor(held, QStringLiteral("the service holding the published test"), 60000);
    } catch (const SceneFailed&) {
        const auto kept = routes.kept().constFind(uuid);
        throw SceneFailed("the service holds " +
                          (kept == routes.kept().constEnd() ? std::string("no such test") : kept->dump()) +
                          "; sync bodies: " + std::to_string(routes.syncBodies().size()));
    }
    for (const qb::QuestionRef& ref : before)
        if (!ref.uuid || !routes.kept().contains(*ref.uuid)) throw SceneFailed("a question did not reach the service");

    const QPointer<QWidget> editorPage(editor);
    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("backButton")));
    c.waitFor([&] { return !editorPage || !editorPage->isVisible(); }, QStringLiteral("the assessment editor closed"));
}

} // namespace

QB_SCREEN_SCENE(945, "assessment-editor", authoringScenes);
QB_SCREEN_SCENE(946, "authoring-walk", authoringWalk);
