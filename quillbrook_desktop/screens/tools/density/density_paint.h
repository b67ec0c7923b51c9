#pragma once

#include "quillbrook_desktop/screens/tools/density/density_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::density {

// The density page: the block floating or resting in a tank of the liquid.
void paintTank(QPainter& painter, const QSizeF& size, const Immersed& body, double lengthCm, double heightCm);
// The pressure page: a probe at its depth in a jar, and the gauge.
void paintDepth(QPainter& painter, const QSizeF& size, const Substance& liquid, double depthM);
// The upthrust page: the body on a spring balance in an overflow can.
void paintBalance(QPainter& painter, const QSizeF& size, const Immersed& body);

// The tile: a block floating in a tank.
void drawDensityTile(ToolArtCanvas& canvas);

} // namespace qb::density
