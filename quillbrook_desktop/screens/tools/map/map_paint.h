#pragma once

#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include <QRectF>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPainter;

namespace qb::map {

// The map tool's three drawings. Each paints into `area` and returns at once,
// drawing nothing, where the area is too small for it.

// The topographical map, with the grid mode's point or the section mode's
// line A–B and its profile below.
void paintMap(QPainter& painter, const QRectF& area, std::optional<QPointF> cross, const MapSection* section);
// A landform's contour square beside the land itself.
void paintRelief(QPainter& painter, const QRectF& area, const Landform& landform);
// The three ways to show a scale, a measured distance and the ruler.
void paintScale(QPainter& painter, const QRectF& area, int scale, double mapCm);

// One number on each index contour, placed near `anchor` where it overlaps
// no number already placed. `labels`: level and its pieces in land
// coordinates, in the order added.
void labelContours(QPainter& painter, const std::vector<std::pair<int, const ContourPieces*>>& labels,
                   QPointF anchor, const std::function<QPointF(QPointF)>& toScreen);

} // namespace qb::map
