#pragma once

#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include <QRectF>
#include <QRegion>

#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

class QPainter;

namespace qb::map {

// The map tool's three drawings. Each paints into `area` and returns at once,
// drawing nothing, where the area is too small for it.

// What each drawing shows, so a canvas repaints only when that changes: the
// map when its point differs in value or its section is another object, the
// relief when its landform is another object, the scale when the scale or the
// measured distance differs.
struct MapPicture {
    std::optional<QPointF> cross;
    const MapSection* section = nullptr;
    bool shouldRepaint(const MapPicture& old) const { return cross != old.cross || section != old.section; }
};
struct ReliefPicture {
    const Landform* landform = nullptr;
    bool shouldRepaint(const ReliefPicture& old) const { return landform != old.landform; }
};
struct ScalePicture {
    int scale = 0;
    double mapCm = 0;
    bool shouldRepaint(const ScalePicture& old) const { return scale != old.scale || mapCm != old.mapCm; }
};
// The shown mode's picture; none for a mode without a drawing.
using MapDrawing = std::variant<std::monostate, ScalePicture, MapPicture, ReliefPicture>;
// Whether a canvas that drew `old` must paint `now`: always for another
// kind of drawing, else by that drawing's rule.
bool shouldRepaint(const MapDrawing& now, const MapDrawing& old);

// The topographical map, with the grid mode's point or the section mode's
// line A–B and its profile below.
void paintMap(QPainter& painter, const QRectF& area, std::optional<QPointF> cross, const MapSection* section);
// The part of a canvas of `size` whose pixels differ between the grid mode's
// map with its point at `from` and at `to`: the two points' grid squares,
// lines and rings. A step of the point repaints only that.
QRegion crossChange(const QSizeF& size, QPointF from, QPointF to);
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
