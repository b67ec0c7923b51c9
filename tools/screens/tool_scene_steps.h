#pragma once

#include "tools/screens/screens.h"

#include <QString>

namespace qb {
class Shell;
class ToolsPage;
} // namespace qb

namespace qb::screens {

// The steps the tools' scenes share (with openTool and closeTool): the
// student's shell, and its tools page shown at kWide.
qb::ToolsPage* showToolsPage(ScreensContext& c);
qb::Shell& studentShell(ScreensContext& c);

} // namespace qb::screens
