// The teacher window's classes, teaching and reports sections with the demo
// teacher signed in: the classes with Sat and Average, the class cards and a
// revision test opened in the editor, and the reports with the dialog that
// asks for a new one.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/classes_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/reports_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/teaching_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/link_opener.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

qb::TeacherShell* teacherWindow(ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    return shell;
}

template <class Page>
Page* openSection(ScreensContext& c, qb::TeacherShell* shell, qb::TeacherSection section, const QString& what) {
    shell->nav().go(section);
    c.waitFor([&] { return c.find<Page>() && c.find<Page>()->isVisible(); }, what);
    return c.find<Page>();
}

void classesScenes(ScreensContext& c) {
    qb::TeacherShell* shell = teacherWindow(c);
    auto* page = openSection<qb::ClassesPage>(c, shell, qb::TeacherSection::classes, QStringLiteral("the classes page"));
    c.waitFor([&] { return page->findChild<QWidget*>(QStringLiteral("studentRow")); }, QStringLiteral("the students"));
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-classes"));
    // The second class.
    auto second = [&] { return page->findChild<qb::ChoiceBox*>(QStringLiteral("class-22")); };
    if (!second()) throw SceneFailed("no second class");
    QTest::mouseClick(second(), Qt::LeftButton);
    // The page is built again with the class chosen.
    c.waitFor([&] { return second() && second()->selected(); }, QStringLiteral("the second class chosen"));
    c.pause(400);
    c.save(QStringLiteral("teacher-classes-second"));
}

void teachingScenes(ScreensContext& c) {
    qb::TeacherShell* shell = teacherWindow(c);
    auto* page = openSection<qb::TeachingPage>(c, shell, qb::TeacherSection::teaching, QStringLiteral("the teaching page"));
    c.waitFor([&] { return page->findChild<qb::TeachingClassCard*>(); }, QStringLiteral("the class cards"), 60000);
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-teaching"));

    // "Revision test" on the first class's first subject: drafted, synced
    // down and opened in the editor.
    auto* button = qb::screens::need<QPushButton>(page->findChild<qb::TeachingClassCard*>(), QStringLiteral("revisionTest"));
    QTest::mouseClick(button, Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::AssessmentEditorPage>() && c.find<qb::AssessmentEditorPage>()->isVisible(); },
              QStringLiteral("the drafted revision test in the editor"), 60000);
    c.pause(700);
    c.save(QStringLiteral("teacher-revision-editor"));
    // Back, as the teacher would: the editor goes (its deletion may wait).
    QPointer<qb::AssessmentEditorPage> editor = c.find<qb::AssessmentEditorPage>();
    QTest::mouseClick(qb::screens::need<QPushButton>(editor, QStringLiteral("backButton")), Qt::LeftButton);
    c.waitFor([&] { return !editor || !editor->isVisible(); }, QStringLiteral("back from the editor"));
    c.pause(300);
}

void reportsScenes(ScreensContext& c) {
    qb::TeacherShell* shell = teacherWindow(c);
    QStringList opened;
    // The browser is not started here: the scene sees the link it is given.
    qb::LinkOpener::setOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    struct Restore {
        ~Restore() { qb::LinkOpener::setOpener({}); }
    } restore;
    auto* page = openSection<qb::TeacherReportsPage>(c, shell, qb::TeacherSection::reports,
                                                     QStringLiteral("the reports page"));
    auto cards = [&] { return page->findChildren<qb::HoverLift*>(QStringLiteral("report")).size(); };
    c.waitFor([&] { return cards() > 0; }, QStringLiteral("the sample report"), 60000);
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-reports"));

    // A report on the first class over the last 30 days.
    const qsizetype before = cards();
    QTest::mouseClick(qb::screens::need<QPushButton>(page, QStringLiteral("makeReport")), Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::MakeReportDialog>() && c.find<qb::MakeReportDialog>()->isVisible(); },
              QStringLiteral("the make-report dialog"));
    auto* dialog = c.find<qb::MakeReportDialog>();
    auto* classes = qb::screens::need<QComboBox>(dialog, QStringLiteral("classBox"));
    classes->setCurrentIndex(0);
    emit classes->activated(0);
    c.pause(400);
    c.save(QStringLiteral("teacher-make-report"));
    QTest::mouseClick(qb::screens::need<QPushButton>(dialog, QStringLiteral("make")), Qt::LeftButton);
    c.waitFor([&] { return !opened.isEmpty() && cards() == before + 1; },
              QStringLiteral("the made report listed and opened"), 60000);
    c.pause(500);
    c.save(QStringLiteral("teacher-reports-made"));
    shell->nav().go(qb::TeacherSection::home);
    c.pause(300);
}

} // namespace

// After the teacher's settings scenes.
QB_SCREEN_SCENE(970, "teacher-classes", classesScenes);
QB_SCREEN_SCENE(972, "teacher-teaching", teachingScenes);
QB_SCREEN_SCENE(974, "teacher-reports", reportsScenes);
