// The BASIC runner opened from the tools page: after Run, part-way through
// stepping (the listing's due line and the variables), and in practise mode
// after a wrong check.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void basicToolScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(qb::Section::tools);
    c.waitFor([&] { return c.find<qb::ToolsPage>() != nullptr && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page"));
    c.pause(500);
    auto* tile = c.find<qb::ToolsPage>()->findChild<QWidget*>(QStringLiteral("toolTile:basic"));
    if (!tile) throw SceneFailed("the tools page has no BASIC runner tile");
    QTest::mouseClick(tile, Qt::LeftButton);
    qb::BasicTool* tool = nullptr;
    c.waitFor([&] { return (tool = c.find<qb::BasicTool>()) != nullptr && tool->isVisible(); },
              QStringLiteral("the BASIC runner"));
    c.pause(600);

    tool->labSet(QStringLiteral("program"), QStringLiteral("p8"));
    tool->labPress(QStringLiteral("run"));
    c.pause(600);
    c.save(QStringLiteral("tool-basic-run"));

    tool->labSet(QStringLiteral("program"), QStringLiteral("p1"));
    for (int i = 0; i < 9; ++i) tool->labPress(QStringLiteral("step"));
    c.pause(600);
    c.save(QStringLiteral("tool-basic-stepping"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    c.pause(400);
    tool->setAnswer(QStringLiteral("10"));
    tool->check();
    c.pause(600);
    c.save(QStringLiteral("tool-basic-practise"));

    if (auto* host = c.find<qb::ToolHost>()) host->controller()->stop();
    if (auto* stack = qb::PageStack::of(tool)) stack->pop();
    c.waitFor([&] { return c.find<qb::ToolsPage>() && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page again"));
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// Right after the tools page's own scenes.
QB_SCREEN_SCENE(552, "basic-tool", basicToolScenes);
