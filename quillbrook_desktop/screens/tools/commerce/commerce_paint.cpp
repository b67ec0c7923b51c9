#include "quillbrook_desktop/screens/tools/commerce/commerce_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

namespace qb::commerce {

void drawCommerceTile(ToolArtCanvas& c) {
    constexpr QRgb kGold = 0xFFFFD27A;
    constexpr QRgb kTool = 0xFF9333EA;
    const double cx = c.cx, h = c.h;
    c.p.save();
    c.p.setRenderHint(QPainter::Antialiasing);
    c.p.fillRect(QRectF(cx - 80, 16, 160, 20), paintColour(kGold));
    const QPen stripe = strokePaint(paintColour(0xFFFFFFFF), 2);
    for (int i = 0; i <= 5; ++i) c.stroke({cx - 80 + 32.0 * i, 16}, {cx - 80 + 32.0 * i, 36}, stripe);
    if (h - 60 > 0) c.p.fillRect(QRectF(cx - 34, 46, 68, h - 60), c.solid);
    const QPen writing = strokePaint(paintColour(kTool), 3);
    const double ends[] = {22, 10, 22, 10};
    for (int i = 0; i < 4; ++i) c.stroke({cx - 24, 60.0 + 14 * i}, {cx + ends[i], 60.0 + 14 * i}, writing);
    c.stroke({cx - 24, h - 26}, {cx + 24, h - 26}, strokePaint(paintColour(kGold), 3));
    c.p.restore();
}

} // namespace qb::commerce
