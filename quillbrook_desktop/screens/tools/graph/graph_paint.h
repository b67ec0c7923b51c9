#pragma once

#include "quillbrook_desktop/screens/tools/graph/graph_model.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::graph {

// The plot: the grid, each curve in its colour (later ones over earlier
// ones) and, with a pointer, the hover marker and its "(x, y)" label.
// Nothing on a canvas without room; a curve that fails is caught.
void paintGraph(QPainter& painter, QSizeF size, const PlotView& view, const std::vector<const Curve*>& curves,
                std::optional<QPointF> hover);

// The catalogue tile: the axes, a wave and an amber line.
void drawGraphTile(ToolArtCanvas& c);

} // namespace qb::graph
