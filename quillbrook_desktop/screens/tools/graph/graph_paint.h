#pragma once

#include "quillbrook_desktop/screens/tools/graph/graph_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
} // namespace qb

namespace qb::graph {

// The plot's grid and curves kept as an image while they stay the same.
struct StillLayer {
    CachedLayer layer;
    QString lastKey;    // of the picture painted last
    int straight = 0;   // pictures painted straight to the canvas (tests)
    int renders() const { return layer.renders(); }
};

// The plot: the grid, each curve in its colour (later ones over earlier
// ones) and, with a pointer, the hover marker and its "(x, y)" label.
// Nothing on a canvas without room; a curve that fails is caught. With
// `still`, the grid and curves are keyed by the view, the size, the curves'
// texts and colours and the angle unit they were read in (`degrees`): a new
// picture is painted straight, and kept as an image from its second painting
// on, so a hover move paints only the marker and a zoom step no image.
void paintGraph(QPainter& painter, QSizeF size, const PlotView& view, const std::vector<const Curve*>& curves,
                std::optional<QPointF> hover, StillLayer* still = nullptr, bool degrees = false);

// The catalogue tile: the axes, a wave and an amber line.
void drawGraphTile(ToolArtCanvas& c);

} // namespace qb::graph
