// The atom builder and the periodic table, opened from the tools page as a
// student opens them: the atom builder building sodium's ion and weighing
// chlorine's isotopes, then the table with sodium selected and with the
// halogens picked out.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

// The tool of this id opened from its tile, as its own class.
template <typename Tool>
std::pair<qb::ToolHost*, Tool*> openFromTile(ScreensContext& c, const QString& id) {
    qb::ToolHost* host = qb::screens::openTool(c, id);
    auto* tool = qobject_cast<Tool*>(host->tool());
    if (!tool) throw SceneFailed("the " + id.toStdString() + " row opened something else");
    c.pause(700);
    return {host, tool};
}

void atomAndPeriodicScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    auto [atomHost, atom] = openFromTile<qb::atom::AtomTool>(c, QStringLiteral("atom"));
    atom->labSet(QStringLiteral("protons"), 11);
    atom->labSet(QStringLiteral("electrons"), 10);
    c.pause(800);
    c.save(QStringLiteral("tool-atom-build"));
    atom->labSet(QStringLiteral("mode"), QStringLiteral("isotopes"));
    c.pause(800);
    c.save(QStringLiteral("tool-atom-isotopes"));
    qb::screens::closeTool(c, atomHost);

    auto [tableHost, table] = openFromTile<qb::periodic::PeriodicTool>(c, QStringLiteral("periodic"));
    c.pause(500);
    c.save(QStringLiteral("tool-periodic-sodium"));
    table->labSet(QStringLiteral("family"), QStringLiteral("halogen"));
    table->labSet(QStringLiteral("element"), QStringLiteral("Cl"));
    c.pause(800);
    c.save(QStringLiteral("tool-periodic-halogens"));
    qb::screens::closeTool(c, tableHost);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the tools page's own scenes, before the everyday tools.
QB_SCREEN_SCENE(554, "atom-and-periodic-tools", atomAndPeriodicScenes);
