#pragma once

#include "quillbrook_desktop/screens/tools/plot.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPen;

namespace qb {

// What paintGrid draws, worked out before any painting: the grid lines'
// screen positions, the axes' positions and where each label's box lies.
struct GridPicture {
    struct Label {
        QString text;
        QRectF box;  // the label's line box on the canvas
    };
    double stepX = 1;
    double stepY = 1;
    std::vector<double> xs;  // screen x of each vertical grid line
    std::vector<double> ys;  // screen y of each horizontal grid line
    double axisX = 0;        // screen x of the y axis, kept on the canvas
    double axisY = 0;        // screen y of the x axis, kept on the canvas
    std::vector<Label> labels;  // the grid values' labels, then "x" and "y"
};

// The grid of the window on a canvas of `size`: about one vertical line per
// 90 px and one horizontal line per 70 px at niceStep spacing; labels
// (Lexend 11 px) beside the axes, none at zero or too close to an edge; an
// axis outside the window runs along the nearest edge.
GridPicture gridPicture(QSizeF size, const PlotView& view);

// Draws the grid, the axes and their labels.
void paintGrid(QPainter& painter, QSizeF size, const PlotView& view);

// Draws one of the grid's labels as paintGrid does, on a small patch of
// `backing` when given (a label drawn again over marks that hid it).
void paintGridLabel(QPainter& painter, const GridPicture::Label& label, std::optional<QColor> backing = std::nullopt);

// Draws y = f(x) across the window with `pen`, clipped to the canvas; the
// painter's state is kept. f may throw: that x is left out.
void paintCurve(QPainter& painter, QSizeF size, const PlotView& view, const std::function<double(double)>& f,
                const QPen& pen);

} // namespace qb
