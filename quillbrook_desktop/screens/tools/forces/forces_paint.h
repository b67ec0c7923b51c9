#pragma once

#include "quillbrook_desktop/screens/tools/forces/forces_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace qb::forces {

// The ways the vectors mode draws its two forces.
enum class Show { parallelogram, triangle, components };

// The forces drawings' shared pieces.
// An arrow from `from` to `to` (nothing under 2 px): a round-capped shaft
// and a filled head up to 13 px long.
void drawArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width = 3);
// A bold text on a pale box (white at 85 %, corners 4) centred on `centre`.
void drawLabel(QPainter& painter, const QString& text, QPointF centre, const QColor& colour, double size = 13);
// A text laid out as the drawings lay it out (labelPainter, bold unless said).
LabelPainter textPainter(const QString& text, const QColor& colour, double size, int weight = 700);
// 6-px dashes with 4-px gaps from `from`, none past `to`.
void drawDashed(QPainter& painter, QPointF from, QPointF to, const QPen& pen);

// The four drawings, each over `area` from the mode's values. A drawing
// whose geometry has no room draws nothing.
void paintVectors(QPainter& painter, const QRectF& area, double f1, double f2, double angle, Show show);
void paintSlope(QPainter& painter, const QRectF& area, const PulledBlock& block);
void paintTrack(QPainter& painter, const QRectF& area, const Collision& collision, double t);
void paintCircle(QPainter& painter, const QRectF& area, double mass, double radius, double speed, bool cut);

} // namespace qb::forces
