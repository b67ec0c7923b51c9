// Every page of the student shell at the two sizes the pages must fit: the
// wide window and a small laptop's 1024×700 ("<section>-page" and
// "<section>-page-1024").
#include "tools/screens/screens.h"

#include "quillbrook_desktop/shell/nav.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::ScreensContext;

QString sceneName(qb::Section section) {
    QString name = qb::sectionLabel(section).toLower();
    name.replace(u' ', u'-');
    return QStringLiteral("section-") + name;
}

QB_SCREEN_SCENE(890, "student-sections", [](ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("no student shell");
    c.resizeWindow(ScreensContext::kWide);
    for (const qb::Section section : qb::kAllSections) {
        shell->nav().go(section);
        c.pause(900); // the page's entrance and its first data
        c.saveBothSizes(sceneName(section));
    }
    shell->nav().go(qb::Section::home);
    c.pause(500);
});

} // namespace
