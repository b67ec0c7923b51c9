#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"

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

} // namespace qb::screens
