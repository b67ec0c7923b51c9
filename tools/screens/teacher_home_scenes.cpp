// The teacher's home page after the demo teacher's first sync, and the
// student picker over it with a search typed.
#include "tools/screens/screens.h"

#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/views/pickers.h"
#include "testkit/demo/demo_service.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using qb::screens::ScreensContext;

// The demo teacher's home page after the first sync.
void teacherSignedIn(ScreensContext& c) {
    c.teacherSignedIn();
    c.waitFor([&] { return c.find<qb::TeacherHomePage>() != nullptr; }, QStringLiteral("the teacher's home page"));
}

void teacherHome(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    teacherSignedIn(c);
    c.pause(1000); // the tiles count up
    c.saveBothSizes(QStringLiteral("teacher-home"));
}

void studentPicker(ScreensContext& c) {
    teacherSignedIn(c);
    auto* home = c.find<qb::TeacherHomePage>();
    qb::TeacherApp& app = qb::TeacherScope::read(home);
    qb::Roster roster = app.roster();
    QList<qint64> ticked;
    if (!roster.students.isEmpty()) ticked << roster.students.first().id;
    auto* picker = new qb::StudentPicker(roster, ticked, &c.app());
    qb::openInFrame(picker);
    c.pause(400);
    c.save(QStringLiteral("student-picker"));
    // A search of the first word of the second student's name.
    if (roster.students.size() > 1) {
        picker->searchBox()->setText(roster.students[1].name.section(QLatin1Char(' '), 0, 0));
        c.pause(300);
        c.save(QStringLiteral("student-picker-search"));
    }
    picker->cancelButton()->click();
    c.pause(300);
}

} // namespace

QB_SCREEN_SCENE(930, "teacher-home", teacherHome);
QB_SCREEN_SCENE(935, "student-picker", studentPicker);
