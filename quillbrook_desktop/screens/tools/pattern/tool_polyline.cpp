#include "quillbrook_desktop/screens/tools/pattern/tool_polyline.h"

#include <cmath>
#include <utility>

namespace qb {

std::vector<QPointF> simplified(const std::vector<QPointF>& points, double tolerance) {
    if (points.size() <= 2) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        const QPointF a = points[from], d = points[to] - a;
        const double chord = std::sqrt(d.x() * d.x() + d.y() * d.y());
        // Compared squared, so the run needs no root per point.
        double farthest = -1;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const QPointF v = points[i] - a;
            const double cross = d.x() * v.y() - d.y() * v.x();
            const double off = chord > 0 ? cross * cross : v.x() * v.x() + v.y() * v.y();
            if (off > farthest) {
                farthest = off;
                at = i;
            }
        }
        const double limit = chord > 0 ? tolerance * tolerance * chord * chord : tolerance * tolerance;
        if (farthest > limit) {
            keep[at] = true;
            spans.emplace_back(from, at);
            spans.emplace_back(at, to);
        }
    }
    std::vector<QPointF> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

} // namespace qb
