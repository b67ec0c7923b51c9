// Every section of the teacher's window, as the sidebar opens it, at the
// wide window and a small laptop's 1024×700 ("teacher-section-<name>" and
// "teacher-section-<name>-1024").
#include "tools/screens/screens.h"

#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"

#include <QRegularExpression>

namespace {

using qb::screens::ScreensContext;

QString sceneName(qb::TeacherSection section) {
    // "Notes & books" -> "notes-books".
    const QStringList words =
        qb::teacherSectionLabel(section).toLower().split(QRegularExpression(QStringLiteral("[^a-z0-9]+")), Qt::SkipEmptyParts);
    return QStringLiteral("teacher-section-") + words.join(u'-');
}

QB_SCREEN_SCENE(978, "teacher-sections", [](ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw qb::screens::SceneFailed("no teacher shell");
    c.resizeWindow(ScreensContext::kWide);
    for (const qb::TeacherSection section : qb::allTeacherSections()) {
        shell->nav().go(section);
        c.pause(900); // the page's entrance and its first data
        c.saveBothSizes(sceneName(section));
    }
    shell->nav().go(qb::TeacherSection::home);
    c.pause(500);
});

} // namespace
