#pragma once

#include "quillbrook_desktop/screens/tools/projectile/projectile_model.h"

#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
}

namespace qb::projectile {

// The field: a grid in metres fitted to every flight on show, the ground and
// cliff, the kept paths (without a copy of the current flight), the dashed
// partner, the current flight with the part flown by `t`, its greatest
// height and range, and the ball with its velocity arrows. Without room it
// draws only the ground. Everything but the flown part, its marks and the
// ball is kept as a picture in `field` (the caller's, one per canvas) until
// a flight on show or the size changes; without one it is painted anew.
void paintFlight(QPainter& painter, const QSizeF& size, const Flight& flight, const std::vector<Flight>& kept, double t,
                 const std::optional<Flight>& partner, CachedLayer* field = nullptr);

// The tile: a dotted arc over the ground, the ball and the launch direction.
void drawProjectileTile(ToolArtCanvas& canvas);

} // namespace qb::projectile
