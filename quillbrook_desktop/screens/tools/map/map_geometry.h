#pragma once

#include <QPointF>
#include <QRectF>

namespace qb::map {

// Where the map's drawings put things, as pure functions of the canvas size,
// so that the painters only draw. A non-positive scale or size means the
// canvas is too small: the painter draws nothing of that part.

// The 10 × 8 km map on a canvas: its rectangle and pixels per km. With a
// section the map keeps to the top 0.58 of the height.
struct MapFrame {
    QRectF rect;
    double scale = 0; // pixels per km; ≤ 0 when the canvas is too small

    bool drawable() const { return scale > 0; }
    // A land point (easting, northing in km) on the canvas, north up.
    QPointF toCanvas(QPointF land) const;
};
MapFrame mapFrame(double width, double height, bool withSection);

// The grid square holding a point: the one to its north-east when the point
// lies on a grid line. In km of the grid.
QRectF gridSquareOf(QPointF land);

// The section's profile rectangle below the map.
QRectF profileRect(double width, double height);
// A point of the profile: t along, metres up (0 to 600 m).
QPointF profilePoint(const QRectF& rect, double t, double metres);
// How many times steeper the profile is drawn than the ground: pixels per
// metre upwards over pixels per metre along; 0 on an empty rectangle or
// section.
int verticalExaggeration(double width, double height, double lengthKm);

// The landform's contour square: its side (≤ 0 when too small) and a unit
// point on the canvas.
double reliefSide(double width, double height);
QPointF reliefPoint(double side, QPointF unit);

// The scale drawing's centimetre on the canvas: (width − 48)/20.5, at most
// 34 px, so a canvas wider than 745 px keeps the drawing to the left.
double drawnCentimetre(double width);

} // namespace qb::map
