// The atom builder and the periodic table, opened from the tools page as a
// student opens them: the atom builder building sodium's ion and weighing
// chlorine's isotopes, then the table with sodium selected and with the
// halogens picked out.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"
#include "quillbrook_desktop/screens/tools/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

// The tool of this id opened by a click on its tile, as its own class.
template <typename Tool>
std::pair<qb::ToolHost*, Tool*> openFromTile(ScreensContext& c, const QString& id) {
    auto* page = c.find<qb::ToolsPage>();
    auto* tile = page ? page->findChild<QWidget*>(QStringLiteral("toolTile:") + id) : nullptr;
    if (!tile) throw SceneFailed("no tile for " + id.toStdString());
    QTest::mouseClick(tile, Qt::LeftButton);
    Tool* tool = nullptr;
    qb::ToolHost* host = nullptr;
    c.waitFor(
        [&] {
            for (auto* h : c.app().findChildren<qb::ToolHost*>())
                if (h->isVisible() && h->toolId() == id && qobject_cast<Tool*>(h->tool())) {
                    host = h;
                    tool = qobject_cast<Tool*>(h->tool());
                }
            return tool != nullptr;
        },
        QStringLiteral("the tool ") + id);
    c.pause(700);
    return {host, tool};
}

void backToTools(ScreensContext& c, qb::ToolHost* host) {
    if (auto* stack = qb::PageStack::of(host)) stack->pop();
    c.waitFor([&] { return c.find<qb::ToolsPage>() && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page again"));
    c.pause(500);
}

void atomAndPeriodicScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(qb::Section::tools);
    c.waitFor([&] { return c.find<qb::ToolsPage>() && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page"));
    c.pause(500);

    auto [atomHost, atom] = openFromTile<qb::atom::AtomTool>(c, QStringLiteral("atom"));
    atom->labSet(QStringLiteral("protons"), 11);
    atom->labSet(QStringLiteral("electrons"), 10);
    c.pause(800);
    c.save(QStringLiteral("tool-atom-build"));
    atom->labSet(QStringLiteral("mode"), QStringLiteral("isotopes"));
    c.pause(800);
    c.save(QStringLiteral("tool-atom-isotopes"));
    backToTools(c, atomHost);

    auto [tableHost, table] = openFromTile<qb::periodic::PeriodicTool>(c, QStringLiteral("periodic"));
    c.pause(500);
    c.save(QStringLiteral("tool-periodic-sodium"));
    table->labSet(QStringLiteral("family"), QStringLiteral("halogen"));
    table->labSet(QStringLiteral("element"), QStringLiteral("Cl"));
    c.pause(800);
    c.save(QStringLiteral("tool-periodic-halogens"));
    backToTools(c, tableHost);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the tools page's own scenes, before the everyday tools.
QB_SCREEN_SCENE(554, "atom-and-periodic-tools", atomAndPeriodicScenes);
