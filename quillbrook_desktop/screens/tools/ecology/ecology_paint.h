#pragma once

#include "quillbrook_desktop/screens/tools/ecology/ecology_model.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::ecology {

// The boxes of a web's organisms for a drawing of this size, in organism
// order: widths from each key in 13.5-px bold Lexend + 22, 30 px high.
std::vector<QRectF> webLayout(const FoodWeb& web, const QSizeF& size);
// The organism whose box, grown by 4 px, holds the point; none elsewhere.
std::optional<QString> webAt(const FoodWeb& web, const std::vector<QRectF>& boxes, const QPointF& point);

// What a pick lights: the boxes on a chain through it (every box with
// nothing picked) and the links (food, feeder) of those chains.
struct WebLights {
    std::vector<bool> boxes;
    QSet<QString> links;  // "food>feeder"
    bool linkLit(const QString& food, const QString& feeder) const;
};
WebLights webLights(const FoodWeb& web, const std::optional<QString>& picked);

void paintWeb(QPainter& painter, const QSizeF& size, const FoodWeb& web, const std::optional<QString>& picked);

// The bars of a pyramid (producers at the bottom) on a log scale; empty
// when the drawing has no room.
std::vector<QRectF> pyramidBars(const QSizeF& size, const std::vector<double>& values);
QString pyramidLabel(const PyramidChain& chain, PyramidKind kind, int level, double value);
void paintPyramid(QPainter& painter, const QSizeF& size, const PyramidChain& chain, PyramidKind kind, double energy,
                  double percent);

// The field from above: metres to pixels (scale 0 without room).
struct FieldFrame {
    double scale = 0;
    QPointF topLeft;
};
FieldFrame fieldFrame(const QSizeF& size);
QString fieldCaption(int quadrats);
void paintField(QPainter& painter, const QSizeF& size, const Field& field, const std::vector<Quadrat>& thrown, bool reveal);

// The fish drawn and how many of them carry a ring.
struct PondFish {
    std::vector<QPointF> centres;
    int ringed = 0;
};
PondFish pondFish(const QSizeF& size, const Pond& pond, int marked, bool reveal);
QString pondTitle(int marked, std::optional<std::pair<int, int>> second);
void paintPond(QPainter& painter, const QSizeF& size, const Pond& pond, int marked,
               std::optional<std::pair<int, int>> second, bool reveal);

// The catalogue tile: a small web of five nodes.
void drawEcologyTile(ToolArtCanvas& canvas);

} // namespace qb::ecology
