#include "quillbrook_desktop/screens/tools/titration/titration_bench.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>

namespace qb::titration {

BenchLayout benchLayout(const QSizeF& size, const BenchPicture& picture) {
    BenchLayout l;
    const double W = size.width(), H = size.height();
    if (!(H > 236) || !(W > 0) || !std::isfinite(W) || !std::isfinite(H)) return l;
    l.drawn = true;
    l.width = W;
    l.height = H;
    l.bx = 0.3 * W;
    l.s = (H - 236) / 50;
    l.fill = safeClamp((double(picture.pipette + picture.added) / 100) / 90, 0.15, 0.8);
    l.surface = (H - 22) - 86 * l.fill;
    l.stream = picture.flowing;
    if (!picture.flowing && picture.drop) {
        const double d = safeClamp(*picture.drop, 0, 1);
        l.dropCentre = QPointF(l.bx, l.tipY() + (l.surface - l.tipY()) * d);
    }
    if (picture.magnify && picture.level) {
        const double left = std::max(l.bx + 70, 0.5 * W), right = W - 12;
        const double top = 30, bottom = std::min(H - 30, 330.0);
        if (right > left && bottom > top) l.magnifier = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return l;
}

MagnifierLayout magnifierLayout(const QRectF& box, int reading) {
    MagnifierLayout m;
    if (!(box.width() > 0) || !(box.height() > 0)) return m;
    m.drawn = true;
    const double L = reading / 100.0;
    const double w = box.width();
    m.k = box.height() / 1.6;
    m.cy = box.center().y();
    m.x1 = box.left() + 0.38 * w;
    m.x2 = box.right() - 0.2 * w;
    const double span = m.x2 - m.x1;
    const int first = int(std::floor((L - 1) * 10));
    for (int i = first; i <= first + 22; ++i) {
        if (i < 0 || i > 500) continue;
        ScaleLine line{m.cy + (i / 10.0 - L) * m.k, 0.22 * span, 1.2, std::nullopt};
        if (i % 10 == 0) {
            line.length = 0.55 * span;
            line.width = 2;
            line.number = i / 10;
        } else if (i % 5 == 0) {
            line.length = 0.38 * span;
        }
        m.lines.push_back(line);
    }
    return m;
}

} // namespace qb::titration
