#pragma once

#include "quillbrook_desktop/screens/tools/mensuration/mensuration_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::mensuration {

// The solid in oblique 3-D (hidden edges dashed, hidden half-ellipses thin)
// scaled to the lengths it uses, or its net. Nothing when its scale has no
// room.
void paintSolid(QPainter& painter, const QSizeF& size, const Measure& m, bool net);

// The sector on a circle of 0.36 × the canvas's shorter side whatever its
// radius, with its triangle and chord under 180°, its arc and labels.
void paintSector(QPainter& painter, const QSizeF& size, const Sector& s);

// The catalogue tile: an upright cylinder with an amber top.
void drawMensurationTile(ToolArtCanvas& canvas);

} // namespace qb::mensuration
