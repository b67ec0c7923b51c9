#include "tools/screens/tool_scene_steps.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QTest>

namespace qb::screens {

qb::Shell& studentShell(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    return *shell;
}

qb::ToolsPage* showToolsPage(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    studentShell(c).nav().go(qb::Section::tools);
    c.waitFor([&] { return c.find<qb::ToolsPage>() != nullptr && c.find<qb::ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page"));
    return c.find<qb::ToolsPage>();
}

// Clicks the tile of `id` on the tools page and waits for its host.
ToolHost* openTool(ScreensContext& c, const QString& id) {
    auto* page = c.find<ToolsPage>();
    if (!page) throw SceneFailed("the tools page is not shown");
    auto* tile = page->findChild<QWidget*>(QStringLiteral("toolTile:") + id);
    if (!tile) throw SceneFailed("the tools page has no tile for " + id.toStdString());
    QTest::mouseClick(tile, Qt::LeftButton);
    ToolHost* opened = nullptr;
    c.waitFor(
        [&] {
            for (auto* host : c.app().findChildren<ToolHost*>())
                if (host->isVisible() && host->toolId() == id) opened = host;
            return opened != nullptr;
        },
        QStringLiteral("the tool ") + id);
    return opened;
}

void closeTool(ScreensContext& c, ToolHost* host) {
    host->controller()->stop();
    if (auto* stack = PageStack::of(host)) stack->pop();
    c.waitFor([&] { return c.find<ToolsPage>() && c.find<ToolsPage>()->isVisible(); },
              QStringLiteral("the tools page again"));
    c.pause(600);
}

} // namespace qb::screens
