#pragma once

#include "quillbrook_desktop/screens/tools/graph/graph_model.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::graph {

// The plot: the grid, each curve in its colour (later ones over earlier
// ones) and, with a pointer, the hover marker and its "(x, y)" label.
// Nothing on a canvas without room; a curve that fails is caught. With
// `still`, the grid and curves are kept there as an image keyed by the
// view, the size, the curves' texts and colours and the angle unit they
// were read in (`degrees`), so a hover move paints only the marker.
void paintGraph(QPainter& painter, QSizeF size, const PlotView& view, const std::vector<const Curve*>& curves,
                std::optional<QPointF> hover, CachedLayer* still = nullptr, bool degrees = false);

// The catalogue tile: the axes, a wave and an amber line.
void drawGraphTile(ToolArtCanvas& c);

} // namespace qb::graph
