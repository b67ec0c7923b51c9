#pragma once

#include "quillbrook_desktop/screens/tools/globe/globe_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
}

namespace qb::globe {

// The turnable globe of a scene, seen with `spin` (the longitude) and `tilt`
// (the latitude) at the centre of the view: the graticule, the scene's amber
// lines (fainter behind), the rose path, the dashed great circle, the
// labelled places and the strip beside it (the clocks, or the earth cut
// through the poles). Draws nothing where there is no room for it. The sea,
// which does not turn, is kept in `still` when one is given.
void paintGlobe(QPainter& p, const QSizeF& size, double spin, double tilt, const GlobeScene& scene,
                CachedLayer* still = nullptr);

// The catalogue tile: a globe with its equator in gold.
void drawGlobeTile(ToolArtCanvas& c);

} // namespace qb::globe
