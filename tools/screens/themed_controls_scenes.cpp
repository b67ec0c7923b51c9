// The stock controls as the theme draws them, on the demo teacher's real
// pages: the "+ New assessment" menu, the date and time pickers of an
// assessment's "Opens" time, a new question's drop-downs (closed and open)
// and its equation dialog, and a file chooser in the window's frame.
#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/assessments/assessments_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_input.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::need;
using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

template <class Widget>
Widget* shownOne(ScreensContext& c, const QString& what) {
    Widget* found = nullptr;
    c.waitFor(
        [&] {
            found = nullptr;
            for (Widget* w : c.app().findChildren<Widget*>())
                if (w->isVisible()) found = w;
            return found != nullptr;
        },
        what);
    return found;
}

void leave(ScreensContext& c, QWidget* page) {
    QPointer<QWidget> open(page);
    if (qb::PageStack* stack = qb::PageStack::of(page)) stack->pop();
    c.waitFor([&] { return !open || !open->isVisible(); }, QStringLiteral("the page closed"));
    c.pause(300);
}

void section(ScreensContext& c, qb::TeacherSection which) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(which);
}

void themedControlsScenes(ScreensContext& c) {
    // "+ New assessment" and its menu of kinds.
    section(c, qb::TeacherSection::assessments);
    auto* assessments = shownOne<qb::AssessmentsPage>(c, QStringLiteral("the assessments section"));
    c.pause(500);
    // As the button opens it (its own press runs the menu in a loop of its own).
    QPushButton* add = assessments->newButton();
    add->menu()->popup(add->mapToGlobal(QPoint(0, add->height())));
    c.waitFor([&] { return QApplication::activePopupWidget() != nullptr; }, QStringLiteral("the new-assessment menu"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    c.pause(300);
    c.save(QStringLiteral("themed-new-assessment-menu"));
    QApplication::activePopupWidget()->close();
    c.pause(300);

    // A new test: the date picker of its "Opens" time.
    assessments->newButton()->menu()->actions().at(1)->trigger();
    auto* editor = shownOne<qb::AssessmentEditorPage>(c, QStringLiteral("the assessment editor"));
    c.pause(500);
    auto* opens = need<qb::TimeField>(editor, QStringLiteral("opensField"));
    qb::screens::click(c, opens->valueButton());
    auto* picker = shownOne<QDialog>(c, QStringLiteral("the date picker"));
    c.pause(400);
    c.save(QStringLiteral("themed-date-picker"));
    // Its OK asks for the time next.
    qb::screens::click(c, need<QPushButton>(picker, QStringLiteral("pickerOk")));
    c.pause(400);
    auto* time = shownOne<QDialog>(c, QStringLiteral("the time picker"));
    c.save(QStringLiteral("themed-time-picker"));
    time->reject();
    c.pause(300);
    leave(c, editor);

    // A new question: its drop-downs, one open, and the equation dialog.
    section(c, qb::TeacherSection::bank);
    c.pause(500);
    auto* write = shownOne<QPushButton>(c, QStringLiteral("the bank's buttons"));
    for (QPushButton* b : c.app().findChildren<QPushButton*>(QStringLiteral("writeQuestion")))
        if (b->isVisible()) write = b;
    qb::screens::click(c, write);
    auto* question = shownOne<qb::QuestionEditorPage>(c, QStringLiteral("the question editor"));
    c.pause(500);
    c.save(QStringLiteral("themed-question-editor"));
    QComboBox* drop = nullptr;
    for (QComboBox* box : question->findChildren<QComboBox*>())
        if (box->isVisible() && !drop) drop = box;
    if (!drop) throw SceneFailed("no drop-down on the question editor");
    drop->showPopup();
    c.pause(400);
    c.save(QStringLiteral("themed-drop-down-open"));
    drop->hidePopup();
    c.pause(200);
    auto* stem = question->findChild<qb::QbmInput*>();
    if (!stem) throw SceneFailed("no question box");
    qb::EquationDialog* equation = stem->openEquation();
    QTest::keyClicks(equation->texField(), QStringLiteral("\\frac{1}{2}mv^{2}"));
    c.pause(400);
    c.save(QStringLiteral("themed-equation-dialog"));
    equation->reject();
    c.pause(300);

    // The file chooser, as a page opens it, in the window's frame.
    qb::spawn(
        [](QWidget* from) -> QCoro::Task<void> {
            co_await qb::FileChooser::choose(from, {.title = QStringLiteral("Choose a picture"),
                                                    .nameFilters = {QStringLiteral("Pictures (*.png *.jpg *.jpeg)")}});
        }(question),
        "file chooser scene");
    auto* files = shownOne<QFileDialog>(c, QStringLiteral("the file chooser"));
    c.pause(600);
    c.save(QStringLiteral("themed-file-chooser"));
    files->reject();
    c.pause(300);
    leave(c, question);
}

} // namespace

QB_SCREEN_SCENE(956, "themed-controls", themedControlsScenes);
