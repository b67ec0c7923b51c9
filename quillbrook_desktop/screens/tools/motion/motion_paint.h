#pragma once

#include "quillbrook_desktop/screens/tools/motion/motion_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::motion {

// The graph mode's drawing: a road with the car that covers the journey, and
// below it the velocity–time graph with its three areas, the gradients and a
// marker at `time` (after 0). Draws nothing without room.
void paintMotion(QPainter& painter, const QSizeF& size, const Journey3& journey, double time);

// The tile: the outline of a speed-up, steady, slow-down graph on two axes.
void drawMotionTile(ToolArtCanvas& canvas);

} // namespace qb::motion
