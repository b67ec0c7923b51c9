#pragma once

#include "quillbrook_desktop/screens/tools/geometry/bearings.h"
#include "quillbrook_desktop/screens/tools/geometry/construction.h"
#include "quillbrook_desktop/screens/tools/geometry/theorems.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::geometry {

namespace colours {
inline constexpr QRgb tool = 0xFF4D7C0F;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb slate = 0xFF5F6690;
inline constexpr QRgb guide = 0xFF64748B;
inline constexpr QRgb teal = 0xFF0F766E;
inline constexpr QRgb amber = 0xFFB45309;
inline constexpr QRgb blue = 0xFF1668FF;
inline constexpr QRgb handle = 0xFF65A30D;
inline constexpr QRgb right = 0xFF05603A;
inline constexpr QRgb wrong = 0xFFC01048;
inline constexpr QRgb navy = 0xFF0E1233;
inline constexpr QRgb body = 0xFF3B4170;
} // namespace colours

// The tool's canvas text: one line of Lexend, ink, 13 px and bold unless
// given, centred on the point.
void drawText(QPainter& p, const QString& text, QPointF at, QRgb colour = colours::ink, double size = 13, int weight = 700);

// The paper's scale: the whole construction's extent with 1.2 cm round it,
// centred; none when the canvas has no room.
struct PaperScale {
    double s = 0, ox = 0, oy = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
    QPointF at(QPointF paper) const { return {paper.x() * s + ox, oy - paper.y() * s}; }
};
std::optional<PaperScale> paperScale(const Construction& con, QSizeF size);

// How far mark j of n is drawn at the step's progress f.
double markProgress(int n, double f, int j);

// Where the compasses' hinge stands: always above the needle–pencil line.
QPointF compassHinge(QPointF pivot, QPointF pencil);

// The construction paper: the grid and legend, then the shown steps, the
// newest at `progress`. With `still`, the grid and the finished steps are
// kept as an image keyed by `key` (what the construction is made from).
void paintPaper(QPainter& p, QSizeF size, const Construction& con, int shown, double progress, CachedLayer* still = nullptr,
                const QString& key = {});

// The circle theorems' figure with its handles; `active` drawn larger.
void paintCircle(QPainter& p, QSizeF size, Theorem theorem, const PointMap& points, const std::optional<QString>& active);

// The label direction of a bearing arc: of 0.2 … 0.8 of β, the one farthest
// from north and the bearings to keep away from (the first on a tie).
double bearingLabelDirection(double beta, const QList<double>& avoid);

// Where the bearings drawing puts P, Q and R; none without room.
struct BearingPlaces {
    QPointF p, q, r;
    double u = 0;
};
std::optional<BearingPlaces> bearingPlaces(const Journey& journey, QSizeF size);

// The two-leg journey with its north lines and arcs; the line PR, its length
// and the bearing of R only with `showResult`.
void paintBearings(QPainter& p, QSizeF size, const Journey& journey, bool showResult);

// The catalogue tile: a ruler, a 60° line, an arc and a pair of compasses.
void drawGeometryTile(ToolArtCanvas& c);

} // namespace qb::geometry
