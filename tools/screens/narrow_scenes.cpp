// Every page of the student shell at the two sizes the pages must fit: the
// wide window and a small laptop's 1024×700 ("<section>-page" and
// "<section>-page-1024"), and Settings shrunk from the wide window to
// 1024×700 at each text size ("settings-1024-text-<percent>").
#include "tools/screens/screens.h"

#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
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

QB_SCREEN_SCENE(891, "settings-text-sizes", [](ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("no student shell");
    qb::DeskPrefs& prefs = qb::PrefsScope::of(shell);
    const double before = prefs.textScale();
    shell->nav().go(qb::Section::settings);
    for (const double scale : {qb::DeskPrefs::kTextScaleMin, 1.0, qb::DeskPrefs::kTextScaleMax}) {
        // Shown wide first, then made smaller, as a student's window is.
        c.resizeWindow(ScreensContext::kWide);
        prefs.update({.textScale = scale});
        c.pause(900);
        c.resizeWindow(ScreensContext::kNarrow);
        c.pause(600);
        c.save(QStringLiteral("settings-1024-text-%1").arg(qRound(scale * 100)));
    }
    prefs.update({.textScale = before});
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(qb::Section::home);
    c.pause(500);
});

} // namespace
