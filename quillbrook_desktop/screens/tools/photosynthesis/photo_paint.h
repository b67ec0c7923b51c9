#pragma once

#include "quillbrook_desktop/screens/tools/photosynthesis/photo_model.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::photo {

namespace colours {
inline constexpr QRgb tool = 0xFF65A30D;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb dark = 0xFF1B1F3B;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb slate = 0xFF64748B;
inline constexpr QRgb green = 0xFF15803D;
inline constexpr QRgb blue = 0xFF0369A1;
inline constexpr QRgb red = 0xFFB91C1C;
} // namespace colours

// Where the pond drawing puts its scene (a box from the origin) and its
// graph: side by side when the panel is wide (W > 1.2 H), else one above
// the other.
struct PondLayout {
    bool wide = false;
    QSizeF scene;
    QRectF graph;
};
PondLayout pondLayout(const QSizeF& size);

// The beaker, tube and weed of the scene, worked out from its size.
struct PondScene {
    double left, right, top, bottom;  // the beaker
    double cx, cy;
    double neck;       // the funnel's neck
    double tips;       // the weed's tips
    double lampX;
};
// None when the scene has no room for the beaker.
std::optional<PondScene> pondScene(const QSizeF& scene, double distance);

// The lamp's brightness: L ÷ 400 held to 0.08 … 1.
double lampBrightness(const Pondweed& plant);
// round(clamp(rate ÷ 4, 0, 14)) bubbles.
int bubbleCount(double rate);
// Where the bubbles are at `seconds` on the clock.
std::vector<QPointF> bubblesAt(const PondScene& scene, double rate, double seconds);
// The graph of a plant's rate against light intensity (100 points after the
// origin); none when the box has no room.
std::vector<QPointF> rateCurve(const QRectF& box, const Pondweed& plant);
// The plant with more carbon dioxide the graph compares with, below 1.5 %.
std::optional<Pondweed> richerPlant(const Pondweed& plant);

// The pond: lamp, beaker, weed and rising bubbles, and the graph. All but
// the bubbles is kept in `still` (when given) until the plant or the size
// changes, so a frame paints the bubbles over a kept picture.
void paintPond(QPainter& painter, const QSizeF& size, const Pondweed& plant, double seconds, CachedLayer* still = nullptr);

// The enzyme drawing's boxes.
struct EnzymeLayout {
    QRectF body;
    QRectF substrate;
    QRectF left, right;  // the two graphs
};
EnzymeLayout enzymeLayout(const QSizeF& size, bool denatured);
// One activity graph's curve: 141 points over lo … hi; none without room.
std::vector<QPointF> activityCurve(const QRectF& box, double lo, double hi, const std::function<double(double)>& activity);

void paintEnzyme(QPainter& painter, const QSizeF& size, const Enzyme& enzyme, double celsius, double ph);

// The catalogue tile: a sun and a leaf.
void drawPhotosynthesisTile(ToolArtCanvas& canvas);

} // namespace qb::photo
