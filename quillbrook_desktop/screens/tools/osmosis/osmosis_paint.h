#pragma once

#include "quillbrook_desktop/screens/tools/osmosis/osmosis_model.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::osmosis {

namespace colours {
inline constexpr QRgb tool = 0xFF0D9488;
inline constexpr QRgb blue = 0xFF1668FF;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb dark = 0xFF1B1F3B;
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb slate = 0xFF64748B;
inline constexpr QRgb note = 0xFF115E59;
} // namespace colours

// The solution tint of a fraction t: pale blue (water) to pale yellow
// (sugar or salt), each channel mixed linearly.
QColor solutionTint(double t);

// The tank: walls at L = 0.06 W and R = 0.94 W, the floor at B = H − 60.
// None without room for a disc inside the walls.
struct TankLayout {
    double left, right, bottom;
    QColor water;
    // Where a particle at (x, y) of the unit square is drawn.
    QPointF disc(const QPointF& unit) const;
};
std::optional<TankLayout> tankLayout(const QSizeF& size, double celsius);

// The osmometer around the tube's axis a = 0.42 W.
struct OsmometerLayout {
    double axis;
    double top, bottom;          // the beaker's rim and floor
    QRectF bag;
    double start;                // the start level, half-way up the tube
    double scale;                // pixels per mm
    double rise;                 // mm
    double columnTop;            // the column's top (clamped to the tube)
    std::optional<QRectF> column;  // none when the tube is empty
    std::vector<QLineF> arrows;  // each from its tail to its tip
};
std::optional<OsmometerLayout> osmometerLayout(const QSizeF& size, double inside, double outside, double minutes);

// The potato graph's plot: x 60 … W − 30, y 40 … H − 60; a concentration
// maps to x, a change (+25 % top, −35 % bottom) to y.
struct PotatoPlot {
    QRectF plot;
    double x(double c) const { return plot.left() + c * plot.width(); }
    double y(double percent) const { return plot.top() + (25 - percent) * plot.height() / 60; }
};
std::optional<PotatoPlot> potatoPlot(const QSizeF& size);
// A grid line's label: "+" before a positive value, a hyphen-minus before a
// negative one.
QString gridLabel(int percent);

// The cell's shapes around C, the centre moved 10 px down.
struct CellShapes {
    QPointF centre;
    double shrink = 0;              // the plant cell's b
    QRectF wall;                    // the plant cell's wall
    QRectF cytoplasm;
    double radius = 0;              // the red blood cell's b
    std::vector<QPointF> outline;   // the red blood cell's 73 points (empty when burst)
    std::vector<QRectF> fragments;  // the burst cell's nine arc squares
};
CellShapes cellShapes(const QSizeF& size, CellKind kind, Bathed bathed);
// The angle where fragment i starts, radians clockwise from the right.
double fragmentStart(int i);

void paintTank(QPainter& painter, const QSizeF& size, const std::vector<QPointF>& points, double seconds, double celsius);
void paintOsmometer(QPainter& painter, const QSizeF& size, double inside, double outside, double minutes);
void paintPotato(QPainter& painter, const QSizeF& size, const Potato& potato);
void paintCell(QPainter& painter, const QSizeF& size, CellKind kind, Bathed bathed);

// The catalogue tile: an osmometer in a beaker, with water and sugar
// molecules.
void drawOsmosisTile(ToolArtCanvas& canvas);

} // namespace qb::osmosis
