#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace qb {

// A soft shadow cast by a rounded box: the box's shape in `color`, moved by
// `offset` and blurred by `blurRadius` (a Gaussian of sigma
// blurRadius × 0.57735 + 0.5, as design tools specify shadows).
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;

    // How far the shadow reaches beyond the box on each side.
    double extent() const;
    // Paints the shadow of `box` (corner radius `radius`) under where the box
    // will be drawn.
    void paint(QPainter& painter, const QRectF& box, double radius) const;
};

// Blurs a premultiplied ARGB image in place with three box blurs that
// approximate a Gaussian of the given sigma (in the image's pixels).
void gaussianBlur(QImage& image, double sigma);

} // namespace qb
