#include "quillbrook_desktop/screens/tools/pattern/shape_rebuild.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"

namespace qb {

void rebuildByShape(ToolScreen& screen, QString& shown, const QString& shape, const std::function<void()>& fill) {
    if (shape != shown) {
        shown = shape;
        screen.remake();
    } else if (fill) {
        fill();
    }
    screen.refresh();
}

} // namespace qb
