#pragma once

#include "quillbrook_desktop/screens/tools/heat/heat_model.h"

#include <QRgb>
#include <QSizeF>

#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
}

namespace qb::heat {

// The colours of the heat lab.
namespace colours {
inline constexpr QRgb tool = 0xFF991B1B;
inline constexpr QRgb blue = 0xFF1668FF;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb dark = 0xFF1B1F3B;
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb red = 0xFFDC2626;
} // namespace colours

// The heating curve: temperature against the heat supplied, filled in red
// up to the supplied fraction, beside a beaker of ice, water and steam over
// a flame. Nothing without room for the plot. The axes, the scale and the
// dashed curve are kept as a picture in `scale` (the caller's, one per
// canvas) until the stages, the power or the size change; without one they
// are painted anew.
void paintCurve(QPainter& painter, const QSizeF& size, const std::vector<Stage>& stages, double supplied, double power,
                CachedLayer* scale = nullptr);

// The method of mixtures: the block in the water (in a copper calorimeter
// when there is one), the thermometer, and with room below the bars of heat
// lost and heat gained. Nothing without room for the beaker.
void paintMix(QPainter& painter, const QSizeF& size, const Mixture& mixture);

// The catalogue tile: a heating curve with its flat parts in amber.
void drawHeatTile(ToolArtCanvas& canvas);

} // namespace qb::heat
