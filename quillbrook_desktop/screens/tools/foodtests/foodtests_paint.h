#pragma once

#include "quillbrook_desktop/screens/tools/foodtests/foodtests_model.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::foodtests {

// The geometry of the drawings, as pure functions.

// The microscope's scale: min(W/640, H/460) held within 0.55 to 1.3.
double microscopeScale(const QSizeF& size);
// The field of view's radius: min(0.17 W, 110), never below 0.
double fieldRadius(const QSizeF& size);
// An onion cell's width at a magnification: 22·ln(M/20 + 1) + 6 px; its
// height is 0.45 of it and it shows a nucleus above 22 px.
double cellWidth(double magnification);
// Where a part's leader starts, in the microscope's own units.
QPointF partAnchor(Part part);
// Whether the part is labelled on the right (its anchor at x ≥ 0).
bool labelledRight(Part part);

// The bench: two tubes before and after the test, or the grease-spot sheet.
void paintBench(QPainter& painter, const QSizeF& size, const Food& food, FoodTest test);
// The light microscope with the picked part lit, and onion cells at the
// magnification in the field of view.
void paintMicroscope(QPainter& painter, const QSizeF& size, Part part, double magnification);

// The catalogue tile: two test tubes and a microscope.
void drawFoodTestsTile(ToolArtCanvas& canvas);

} // namespace qb::foodtests
