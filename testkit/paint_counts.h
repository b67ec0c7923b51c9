#pragma once

#include "testkit/checking_paint_device.h"

#include <QPainter>
#include <QSizeF>

namespace qb::test {

// What a drawing handed a CheckingPaintDevice: its shapes, its texts and
// the coordinates that were not finite.
struct PaintCounts {
    int shapes = 0;
    int texts = 0;
    int notFinite = 0;
};

// Paints `paint(painter, size)` on a checking device and counts what it drew.
template <typename Paint>
PaintCounts paintCounts(const QSizeF& size, Paint paint) {
    CheckingPaintDevice device;
    {
        QPainter p(&device);
        paint(p, size);
    }
    return {device.engine.shapes, device.engine.texts, device.engine.notFinite};
}

} // namespace qb::test
