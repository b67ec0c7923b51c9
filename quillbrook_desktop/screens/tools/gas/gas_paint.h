#pragma once

#include "quillbrook_desktop/screens/tools/gas/gas_model.h"

#include <QRgb>
#include <QSizeF>

#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
}

namespace qb::gas {

// The colours of the gas-laws tool.
namespace colours {
inline constexpr QRgb tool = 0xFF86198F;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb dark = 0xFF1B1F3B;
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb red = 0xFFDC2626;
} // namespace colours

// The explore drawing: the cylinder with its piston and particles, tinted
// from blue (150 K) to red (600 K), the volume, the pressure gauge, the
// temperature and the law's graph with the present state marked. Nothing
// when the gas space has no room inside its insets. Everything but the
// particles is kept as a picture in `still` (the caller's, one per canvas)
// until the gas, the law or the size change; without one it is painted anew.
void paintGas(QPainter& painter, const QSizeF& size, const Gas& gas, GasLaw law, const std::vector<Particle>& particles,
              CachedLayer* still = nullptr);

// The catalogue tile: a cylinder open at the right, its piston and rod, and
// fourteen particles.
void drawGasTile(ToolArtCanvas& canvas);

} // namespace qb::gas
