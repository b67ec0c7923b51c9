#pragma once

#include "quillbrook_desktop/screens/tools/quadratic/quadratic_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::quadratic {

// The graph of y = ax² + bx + c in its window (quadraticWindow): the grid,
// the dashed axis of symmetry, the parabola, the roots, the y-intercept and
// the vertex on top. Nothing on a canvas without width or height.
void paintQuadratic(QPainter& painter, const QSizeF& size, const Quadratic& q);

// The catalogue tile: axes, a parabola through two gold roots, the vertex.
void drawQuadraticTile(ToolArtCanvas& canvas);

} // namespace qb::quadratic
