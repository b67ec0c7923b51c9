#pragma once

#include "quillbrook_desktop/screens/tools/optics/optics_model.h"

#include <QRgb>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::optics {

namespace colours {
inline constexpr QRgb tool = 0xFF7A5AF8;
inline constexpr QRgb axis = 0xFF3B4170;
inline constexpr QRgb object = 0xFF0E1233;
inline constexpr QRgb image = 0xFFC4320A;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb rays[3] = {0xFFE8590C, 0xFF1668FF, 0xFF079455};
} // namespace colours

// The off-diagram note for an image outside the window, or none.
std::optional<QString> offDiagramText(const RayLayout& layout);

// The ray diagram of a layout on its size: the axis with its marks, the
// lens or mirror, the object, the three rays and the image. Nothing on a
// diagram under 48 px high or without width.
void paintRays(QPainter& painter, const RayLayout& layout);

// The catalogue tile: two rays through a lens meeting at its focus.
void drawOpticsTile(ToolArtCanvas& canvas);

} // namespace qb::optics
