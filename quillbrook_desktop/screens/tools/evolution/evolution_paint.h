#pragma once

#include "quillbrook_desktop/screens/tools/evolution/evolution_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::evolution {

// The class chart's vertical scale: 2 × ceil(largest ÷ 2) + 2 students.
int chartTop(const ClassTrait& trait);

// One bar of the chart, with whether it is the modal class.
struct ChartBar {
    QRectF rect;
    bool modal = false;
};
// The bars at this size: touching for a continuous trait, inset by 15 % of a
// slot for a discontinuous one; none without plot height or slot width.
std::vector<ChartBar> chartBars(const ClassTrait& trait, const QSizeF& size);
// The class chart over the whole area: axes, grid, bars, counts, bins and titles.
void paintChart(QPainter& painter, const QSizeF& size, const ClassTrait& trait);

// Which of the 40 moths are dark at this fraction: the first
// round(40 × fraction) of one fixed shuffle, so the same moths stay dark.
std::vector<int> darkMoths(double fraction);
// The graph's points for the dark fractions (0.05 first): up to ten
// generations at a fixed spacing, longer histories squeezed to the width.
// None without room.
std::vector<QPointF> curvePoints(const std::vector<double>& fractions, const QSizeF& size);
// The moth scene: the bark with its patches and moths, the caption, and the
// graph of the dark fraction by generation.
void paintMoths(QPainter& painter, const QSizeF& size, double dark, bool sooty, const std::vector<double>& fractions);

// The catalogue tile: a trunk with a white and a yellow moth.
void drawEvolutionTile(ToolArtCanvas& c);

} // namespace qb::evolution
