#pragma once

#include <QPointF>

#include <vector>

namespace qb {

// The points of a traced line a drawing needs: those that leave the line
// more than `tolerance` px from the straight run between the points kept
// (Douglas–Peucker). The ends are always kept.
std::vector<QPointF> simplified(const std::vector<QPointF>& points, double tolerance);

} // namespace qb
