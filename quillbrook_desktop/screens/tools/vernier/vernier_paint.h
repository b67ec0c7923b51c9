#pragma once

#include "quillbrook_desktop/screens/tools/vernier/vernier_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::vernier {

// The caliper closed on a block, its scales magnified below and, with a zero
// error, the scales of the closed caliper; the reading's lines in orange
// when shown. Draws nothing without room.
void paintVernier(QPainter& painter, const QSizeF& size, const Gauge& gauge, bool shown);
// The micrometer closed on a wire, the same way.
void paintMicrometer(QPainter& painter, const QSizeF& size, const Gauge& gauge, bool shown);

// The tile: a caliper in white.
void drawVernierTile(ToolArtCanvas& canvas);

} // namespace qb::vernier
