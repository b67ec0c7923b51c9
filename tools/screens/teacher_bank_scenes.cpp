// The demo teacher's question bank (a subject chip, "Drafts", a search),
// the passages page, the assessments section with "Mine only", and a new
// test filled from both pickers (two bank questions, one past question from
// page 2) and seen in the preview, then another student's paper; and the
// stock controls as the theme draws them on those pages.
#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/assessments/assessments_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/bank/assessment_preview_page.h"
#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"
#include "quillbrook_desktop/teacher/pages/bank/pickers.h"
#include "quillbrook_desktop/teacher/pages/bank/question_bank_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_input.h"

#include <QApplication>
#include <QCheckBox>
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

void bankSection(ScreensContext& c, qb::TeacherSection section) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(section);
}

template <class Widget>
Widget* bankShown(ScreensContext& c, const QString& what) {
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

void bankPop(ScreensContext& c, QWidget* page) {
    QPointer<QWidget> open(page);
    if (qb::PageStack* stack = qb::PageStack::of(page)) stack->pop();
    c.waitFor([&] { return !open || !open->isVisible(); }, QStringLiteral("the page closed"));
    c.pause(300);
}

void bankScenes(ScreensContext& c) {
    bankSection(c, qb::TeacherSection::bank);
    auto* bank = bankShown<qb::QuestionBankPage>(c, QStringLiteral("the question bank"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-bank"));
    const QList<qb::ChoiceChip*> subjects = bank->findChildren<qb::ChoiceChip*>(QStringLiteral("subjectChip"));
    if (subjects.size() > 1) qb::screens::click(c, subjects.at(1));
    qb::screens::click(c, need<qb::ChoiceChip>(bank, QStringLiteral("status-draft")));
    c.pause(400);
    c.save(QStringLiteral("teacher-bank-drafts"));
    qb::screens::click(c, need<qb::ChoiceChip>(bank, QStringLiteral("status-all")));
    bank->searchBox()->setText(QStringLiteral("the"));
    c.pause(500);
    c.save(QStringLiteral("teacher-bank-search"));

    qb::screens::click(c, need<QPushButton>(bank, QStringLiteral("passages")));
    auto* passages = bankShown<qb::PassagesPage>(c, QStringLiteral("the passages page"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-passages"));
    bankPop(c, passages);
}

void assessmentsScenes(ScreensContext& c) {
    bankSection(c, qb::TeacherSection::assessments);
    auto* page = bankShown<qb::AssessmentsPage>(c, QStringLiteral("the assessments section"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-assessments"));
    qb::screens::click(c, need<qb::ChoiceChip>(page, QStringLiteral("mineOnly")));
    c.pause(400);
    c.save(QStringLiteral("teacher-assessments-mine"));
}

void pickersScenes(ScreensContext& c) {
    bankSection(c, qb::TeacherSection::assessments);
    auto* page = bankShown<qb::AssessmentsPage>(c, QStringLiteral("the assessments section"));
    page->newButton()->menu()->actions().at(1)->trigger();
    auto* editor = bankShown<qb::AssessmentEditorPage>(c, QStringLiteral("the assessment editor"));
    c.pause(500);

    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("addFromBank")));
    auto* bank = bankShown<qb::BankPicker>(c, QStringLiteral("the bank picker"));
    c.pause(500);
    for (int i = 0; i < 2 && i < bank->shown().size(); ++i) bank->tapCard(bank->shown().at(i).uuid);
    c.pause(300);
    c.save(QStringLiteral("teacher-bank-picker"));
    bank->addButton()->click();
    c.pause(500);

    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("addFromPool")));
    auto* pool = bankShown<qb::PoolPicker>(c, QStringLiteral("the past-question picker"));
    c.pause(500);
    if (pool->nextButton()->isEnabled()) {
        pool->nextButton()->click();
        c.pause(300);
    }
    if (!pool->lines().isEmpty()) pool->lines().first()->check()->click();
    c.pause(300);
    c.save(QStringLiteral("teacher-pool-picker"));
    pool->addButton()->click();
    c.pause(500);

    qb::screens::click(c, need<QPushButton>(editor, QStringLiteral("previewButton")));
    auto* preview = bankShown<qb::AssessmentPreviewPage>(c, QStringLiteral("the preview"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-preview"));
    preview->anotherButton()->click();
    c.pause(400);
    c.save(QStringLiteral("teacher-preview-another"));
    bankPop(c, preview);
    bankPop(c, editor);
}

// The stock controls as the theme draws them, on the same pages: the
// "+ New assessment" menu, the date and time pickers of an assessment's
// "Opens" time, a new question's drop-downs (closed and open) and its
// equation dialog, and a file chooser in the window's frame.
void themedControlsScenes(ScreensContext& c) {
    // "+ New assessment" and its menu of kinds.
    bankSection(c, qb::TeacherSection::assessments);
    auto* assessments = bankShown<qb::AssessmentsPage>(c, QStringLiteral("the assessments section"));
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
    auto* editor = bankShown<qb::AssessmentEditorPage>(c, QStringLiteral("the assessment editor"));
    c.pause(500);
    auto* opens = need<qb::TimeField>(editor, QStringLiteral("opensField"));
    qb::screens::click(c, opens->valueButton());
    auto* picker = bankShown<QDialog>(c, QStringLiteral("the date picker"));
    c.pause(400);
    c.save(QStringLiteral("themed-date-picker"));
    // Its OK asks for the time next.
    qb::screens::click(c, need<QPushButton>(picker, QStringLiteral("pickerOk")));
    c.pause(400);
    auto* time = bankShown<QDialog>(c, QStringLiteral("the time picker"));
    c.save(QStringLiteral("themed-time-picker"));
    time->reject();
    c.pause(300);
    bankPop(c, editor);

    // A new question: its drop-downs, one open, and the equation dialog.
    bankSection(c, qb::TeacherSection::bank);
    c.pause(500);
    auto* write = bankShown<QPushButton>(c, QStringLiteral("the bank's buttons"));
    for (QPushButton* b : c.app().findChildren<QPushButton*>(QStringLiteral("writeQuestion")))
        if (b->isVisible()) write = b;
    qb::screens::click(c, write);
    auto* question = bankShown<qb::QuestionEditorPage>(c, QStringLiteral("the question editor"));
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
            // Made before the co_await, which GCC 12 cannot give a braced list.
            qb::FileChoice choice{.title = QStringLiteral("Choose a picture"),
                                  .nameFilters = {QStringLiteral("Pictures (*.png *.jpg *.jpeg)")}};
            co_await qb::FileChooser::choose(from, std::move(choice));
        }(question),
        "file chooser scene");
    auto* files = bankShown<QFileDialog>(c, QStringLiteral("the file chooser"));
    c.pause(600);
    c.save(QStringLiteral("themed-file-chooser"));
    files->reject();
    c.pause(300);
    bankPop(c, question);
}

} // namespace

QB_SCREEN_SCENE(947, "teacher-bank", bankScenes);
QB_SCREEN_SCENE(948, "teacher-assessments", assessmentsScenes);
QB_SCREEN_SCENE(949, "teacher-pickers", pickersScenes);
QB_SCREEN_SCENE(956, "themed-controls", themedControlsScenes);
