#pragma once

#include "quillbrook_desktop/screens/tools/magnet/magnet_geometry.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::magnet {

// The fields page: field lines, magnets or conductors, and the compass grid.
// Lines come from `cache`, traced again only when the field or size changes.
void paintFields(QPainter& painter, const QSizeF& size, const MagneticField& field, FieldLineCache& cache);
// The force page: the catapult field between two poles, the wire and the
// fixed arrow with its caption.
void paintForce(QPainter& painter, const QSizeF& size, bool wireOut, double b, ForceLineCache& cache);
// The induction page: the laminated core, the two coils and their texts.
void paintTransformer(QPainter& painter, const QSizeF& size, const PowerTransformer& tf);

// The tile: a bar magnet in amber and white with six field-line ovals.
void drawMagnetTile(ToolArtCanvas& canvas);

} // namespace qb::magnet
