#pragma once

#include "quillbrook_desktop/screens/tools/periodic/periodic_model.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::periodic {

// What the table shows: the selection, the colouring, the picked-out family
// and the search text.
struct TableLook {
    const ElementInfo* selected = nullptr;
    QString colourBy = QStringLiteral("family");
    std::optional<Family> filter;
    QString search;
};

// The 118 cells and the two placeholders, the table's top left at the
// origin, on cells of s pixels. Nothing for s < 1.
void paintTable(QPainter& painter, int s, const TableLook& look);

// The legend: chips in a wrap inside a box 9.6 s wide, scaled down (never
// up) to fit its place; in the family colouring, the families (tappable)
// and the note.
struct LegendChip {
    QString text;
    Colours colours{};
    QRectF rect;                   // in the unscaled box
    std::optional<Family> family;  // a tappable family chip
    double textSize = 10;
};
struct LegendLayout {
    std::vector<LegendChip> chips;
    QString note;        // "Click a family to pick it out" in the family colouring
    QRectF noteRect;
    double noteSize = 10;
    double scale = 1;    // ≤ 1
};
LegendLayout legendLayout(const QString& colourBy, int s);
// Paints it at the legend's place.
void paintLegend(QPainter& painter, int s, const LegendLayout& legend, std::optional<Family> filter);
// The family chip under a point of the table's coordinates, if any.
std::optional<Family> legendFamilyAt(const LegendLayout& legend, int s, const QPointF& at);

// The element panel's turning shells; t is the spin (0 to 1).
void paintShells(QPainter& painter, const QSizeF& size, const ElementInfo& element, const Colours& colours, double t);

// The periodic table's tile: a small table on a 9-px pitch with copper's
// place in amber.
void drawPeriodicTile(ToolArtCanvas& canvas);

} // namespace qb::periodic
