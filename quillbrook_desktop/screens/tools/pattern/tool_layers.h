#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace qb {

// Painting helpers for drawings that stroke many long lines each frame.
//
// Qt's raster engine strokes a joined path through its general path filler,
// and blends every batch of more than about a hundred translucent spans on
// its thread pool, waiting for the pool each time; a frame of forty long
// translucent lines then spends most of its time handing work over. Opaque
// spans are blended in place, and straight segments have a line rasterizer
// of their own. These helpers keep drawings on those fast paths without
// changing how they look.

// Whether a painter draws pixels straight into an image: kept layers and
// scratch layers pay only there. A vector device (a printer, a recording,
// a checking device) gets the strokes themselves.
bool paintsPixels(const QPainter& painter);

// A polyline stroked with the painter's pen as its straight segments, the
// pen's caps made square so that neighbouring segments close each join.
// With an opaque pen it looks as the joined line does, many times faster;
// a translucent pen would darken every join, so translucent lines go
// through paintFaded. From 2 px wide the pen's own caps are drawn at the
// two ends; thinner lines end square, which covers the same pixels.
void drawSegments(QPainter& painter, const QPointF* points, int count);
inline void drawSegments(QPainter& painter, const std::vector<QPointF>& points) {
    drawSegments(painter, points.data(), int(points.size()));
}

// Strokes that share one translucent colour: `draw` paints them opaque,
// into a transparent scratch layer the size of the painter's device and
// under the painter's transform, and the layer is laid on the painter at
// `opacity`. That looks as the strokes painted at the opacity, except that
// where two strokes cross they do not darken each other (lines of a field
// meet only under the charges or poles drawn over them). `bounds`, in the
// painter's coordinates, is where the strokes stay: only there is the layer
// cleared and laid on (the whole device when absent). On a painter that
// does not draw pixels, `draw` paints straight on it at the opacity. Not
// nested.
void paintFaded(QPainter& painter, double opacity, const std::function<void(QPainter&)>& draw,
                std::optional<QRectF> bounds = std::nullopt);

// The smallest rectangle holding a polyline and a pen of `width` round it.
QRectF strokeBounds(const std::vector<QPointF>& points, double width);

// A transparent image of `region` at pixel ratio `ratio`, with `paint`
// drawn into it (in the region's own coordinates) with `hints`, clipped to
// the region. Blending a layer painted on transparency gives the picture
// painting in place gives. Null when the image cannot be made.
QImage layerImage(const QRectF& region, qreal ratio, QPainter::RenderHints hints,
                  const std::function<void(QPainter&)>& paint);

} // namespace qb
