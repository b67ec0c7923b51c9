#pragma once

#include "quillbrook_desktop/screens/tools/farm/farm_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::farm {

// The Pearson square: its side (0 without room) and centre.
QRectF squareRect(const QSizeF& size);
void paintSquare(QPainter& painter, const QSizeF& size, const Pearson& square);

// The planted field, 4 m of ground across: the rows' x and the stands' y.
struct PlotLayout {
    QRectF field;
    double scale = 0;  // pixels a centimetre
    std::vector<double> rows;
    std::vector<double> stands;
};
PlotLayout plotLayout(const QSizeF& size, double betweenCm, double withinCm);
void paintPlot(QPainter& painter, const QSizeF& size, double betweenCm, double withinCm, int perStand);

// The 50-kg bags: each box and how full it is (1 for a full bag).
struct Bag {
    QRectF box;
    double fill = 1;
};
std::vector<Bag> bagsLayout(const QSizeF& size, double kg);
QString bagLabel(const Bag& bag);
QString bagsTitle(double kg, const Fertiliser& fertiliser);
void paintBags(QPainter& painter, const QSizeF& size, double kg, const Fertiliser& fertiliser);

// The textural triangle: the corners (100 % sand, silt, clay) for a
// drawing of this size, and where a composition falls.
struct TriangleFrame {
    double side = 0;  // 0 without room
    QPointF sand, silt, clay;
    QPointF at(double sandPct, double siltPct, double clayPct) const;
};
TriangleFrame triangleFrame(const QSizeF& size);

struct TextureArea {
    QString name;
    QRgb colour;
    std::vector<std::array<double, 3>> corners;  // (sand, silt, clay) %
};
const std::array<TextureArea, 12>& textureAreas();
// Where each class is named: the mean (sand, silt, clay) of the triangle's
// 561 sample points that fall in it, in the areas' order; worked out once.
const std::array<std::array<double, 3>, 12>& textureNamePlaces();

// The triangle, its areas and names kept in `layer` (keyed by the size),
// and the soil's point drawn over them.
void paintTriangle(QPainter& painter, const QSizeF& size, double sand, double silt, double clay, CachedLayer& layer);

// The catalogue tile: a sun over four furrows of seedlings.
void drawFarmTile(ToolArtCanvas& canvas);

} // namespace qb::farm
