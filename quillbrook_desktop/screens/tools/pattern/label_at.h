#pragma once

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QPainter>
#include <QPointF>
#include <QString>

namespace qb {

// Where a one-line label stands against its point: its right edge there, its
// centre, or its left edge. It is always centred vertically on the point.
enum class LabelSide { Left = -1, Centre = 0, Right = 1 };

// Paints a bold label (labelPainter's Lexend at `size` pixels) placed on a
// point as `side` says.
inline void paintLabelAt(QPainter& p, const QString& text, const QPointF& at, QRgb colour, double size,
                         LabelSide side = LabelSide::Centre) {
    const LabelPainter label = labelPainter(text, paintColour(colour), size);
    const double x = side == LabelSide::Left    ? at.x() - label.width()
                     : side == LabelSide::Right ? at.x()
                                                : at.x() - label.width() / 2;
    label.paint(p, {x, at.y() - label.height() / 2});
}

// Paints a label of this weight whose box is placed by one of its points:
// (ax, ay) = (0, 0) is its top-left corner, (0.5, 0) the top's middle,
// (1, 0.5) the right edge's middle.
inline void paintLabelPlaced(QPainter& p, const QString& text, const QPointF& at, QRgb colour, double size, int weight,
                             double ax, double ay) {
    const LabelPainter label = labelPainter(text, paintColour(colour), size, weight);
    label.paint(p, {at.x() - ax * label.width(), at.y() - ay * label.height()});
}

} // namespace qb
