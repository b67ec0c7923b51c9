// The teacher's results page on the demo's sample test, tried as a teacher
// would: the release question, marking again, saving the CSV file, and a
// student's answers with a mark changed by hand.
#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_answers_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/widgets/file_chooser.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

bool toastSays(const QString& start) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("qbMessageToast") && w->isVisible())
            if (auto* l = qobject_cast<QLabel*>(w); l && l->text().startsWith(start)) return true;
    return false;
}

QDialog* shownDialog(ScreensContext& c) {
    auto* dialog = c.find<QDialog>(QStringLiteral("resultsConfirm"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QPushButton* button(ScreensContext& c, qb::ResultsPage* page, const char* name) {
    QPushButton* b = nullptr;
    c.waitFor([&] { return page->results() && (b = page->results()->findChild<QPushButton*>(name)); },
              QStringLiteral("the button ") + QLatin1String(name));
    return b;
}

void resultsScenes(ScreensContext& c) {
    c.teacherSignedIn();
    qb::TeacherApp* app = c.accounts().teacherApp();
    c.waitFor([&] { return !app->results(QStringLiteral("demo-ta-1")).isEmpty(); },
              QStringLiteral("the sample test's hand-ins"), 60000);
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(qb::TeacherSection::results, QVariant(QStringLiteral("demo-ta-1")));
    qb::ResultsPage* page = nullptr;
    c.waitFor([&] { return (page = c.find<qb::ResultsPage>()) && page->results() && page->results()->isVisible(); },
              QStringLiteral("the results page"));
    c.pause(900);
    c.saveBothSizes(QStringLiteral("teacher-results"));

    // The student list, scrolled into view, the pointer over the first row.
    auto* body = page->findChild<QScrollArea*>(QStringLiteral("resultsBody"));
    auto* rows = page->results()->findChild<qb::StudentRows*>();
    if (!body || !rows) throw SceneFailed("the student list is not shown");
    body->ensureWidgetVisible(rows, 0, 60);
    const QPoint over = rows->partsOf(0).name.center();
    QHoverEvent hover(QEvent::HoverEnter, over, rows->viewport()->mapToGlobal(QPointF(over)), QPointF(-1, -1));
    QCoreApplication::sendEvent(rows->viewport(), &hover);
    c.pause(300);
    c.save(QStringLiteral("teacher-results-students"));
    body->verticalScrollBar()->setValue(0);

    // Releasing asks first while theory answers wait; the teacher holds back.
    button(c, page, "releaseResults")->click();
    QDialog* ask = nullptr;
    c.waitFor([&] { return (ask = shownDialog(c)) != nullptr; },
              QStringLiteral("the release question"));
    c.pause(300);
    c.save(QStringLiteral("teacher-results-release"));
    ask->reject();

    button(c, page, "markAgain")->click();
    c.waitFor([&] { return (ask = shownDialog(c)) != nullptr; },
              QStringLiteral("the mark-again question"));
    ask->accept();
    c.waitFor([] { return toastSays(QStringLiteral("Marked 3 hand-ins again")); }, QStringLiteral("the marked notice"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    qb::FileChooser::setChooser([path](QWidget*, qb::FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
    button(c, page, "saveCsv")->click();
    c.waitFor([&] { return QFile::exists(path) && toastSays(QStringLiteral("Saved 3 results.")); },
              QStringLiteral("the results file"));
    qb::FileChooser::setChooser({});

    // A student's answers, a mark changed by hand with a comma.
    const qb::TResult first = page->results()->ranked().first();
    page->results()->openAnswers(first);
    qb::StudentAnswersPage* answers = nullptr;
    c.waitFor([&] { return (answers = c.find<qb::StudentAnswersPage>()) && answers->isVisible(); },
              QStringLiteral("the student's answers"));
    answers->setEditing(true);
    QLineEdit* box = nullptr;
    c.waitFor([&] { return (box = answers->findChild<QLineEdit*>(QStringLiteral("marksBox"))) && box->isVisible(); },
              QStringLiteral("a marks box"));
    box->setText(QStringLiteral("2,5"));
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-student-answers"));
    qb::spawn(answers->save(), "scene save marks");
    c.waitFor([&] { return !c.find<qb::StudentAnswersPage>(); }, QStringLiteral("the answers page closed"), 30000);
    shell->nav().go(qb::TeacherSection::home);
    c.pause(300);
}

} // namespace

// After the student has signed out.
QB_SCREEN_SCENE(976, "teacher-results", resultsScenes);
