#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qb {

bool paintsPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.device();
}

void drawSegments(QPainter& painter, const QPointF* points, int count) {
    if (count < 2) return;
    const QPen pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.isCosmetic() || pen.widthF() <= 1) {
        // Thin lines already take Qt's fast stroker.
        painter.drawPolyline(points, count);
        return;
    }
    QPen square = pen;
    square.setCapStyle(Qt::SquareCap);
    painter.setPen(square);
    std::vector<QLineF> segments;
    segments.reserve(std::size_t(count));
    if (pen.widthF() < 2) {
        // Under 2 px a round or flat end and a square one cover the same
        // pixels to within a fifth of a pixel: every segment square-capped.
        for (int i = 1; i < count; ++i) segments.emplace_back(points[i - 1], points[i]);
        painter.drawLines(segments.data(), int(segments.size()));
        painter.setPen(pen);
        return;
    }
    for (int i = 2; i < count - 1; ++i) segments.emplace_back(points[i - 1], points[i]);
    if (!segments.empty()) painter.drawLines(segments.data(), int(segments.size()));
    // The first and last segments end flat at the line's ends, where the
    // pen's own caps go; a square cap is also the pen's.
    const Qt::PenCapStyle ends = pen.capStyle();
    QPen flat = pen;
    flat.setCapStyle(ends == Qt::SquareCap ? Qt::SquareCap : Qt::FlatCap);
    painter.setPen(flat);
    const QLineF first(points[0], points[1]), last(points[count - 2], points[count - 1]);
    painter.drawLine(first);
    if (count > 2) painter.drawLine(last);
    // Discs close the joins next to the ends, and round the ends themselves
    // for a round-capped pen.
    const double r = pen.widthF() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.brush());
    auto disc = [&](const QPointF& at) { painter.drawEllipse(at, r, r); };
    if (count > 2) {
        disc(points[1]);
        if (count > 3) disc(points[count - 2]);
    }
    if (ends == Qt::RoundCap) {
        disc(points[0]);
        disc(points[count - 1]);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
}

namespace {

// The scratch layer paintFaded draws into, kept between calls.
QImage& scratchLayer(const QSize& pixels, qreal ratio) {
    static QImage layer;
    if (layer.size() != pixels || layer.devicePixelRatio() != ratio) {
        layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
    }
    return layer;
}

void clear(QImage& image, const QRect& pixels) {
    const QRect r = pixels & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(image.scanLine(y) + std::size_t(r.left()) * 4, 0, std::size_t(r.width()) * 4);
}

} // namespace

void paintFaded(QPainter& painter, double opacity, const std::function<void(QPainter&)>& draw,
                std::optional<QRectF> bounds) {
    if (!paintsPixels(painter)) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        draw(painter);
        painter.restore();
        return;
    }
    const QPaintDevice* device = painter.device();
    const qreal ratio = device->devicePixelRatioF();
    const QSize pixels(int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio)));
    if (pixels.isEmpty()) return;
    QRect area(QPoint(0, 0), pixels);
    if (bounds) {
        const QRectF onDevice = painter.transform().mapRect(*bounds);
        const QRectF scaled(onDevice.topLeft() * ratio, onDevice.size() * ratio);
        area &= scaled.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (area.isEmpty()) return;
    }
    QImage& layer = scratchLayer(pixels, ratio);
    clear(layer, area);
    {
        QPainter lp(&layer);
        lp.setRenderHints(painter.renderHints());
        lp.setClipRect(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio));
        lp.setTransform(painter.transform());
        draw(lp);
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    // Laid on in bands of 64 rows: Qt blends a taller piece on its thread
    // pool and waits for it, which on a busy machine costs more than the
    // blending.
    for (int top = area.top(); top <= area.bottom(); top += 64) {
        const QRect band(area.left(), top, area.width(), std::min(64, area.bottom() + 1 - top));
        painter.drawImage(QRectF(QPointF(band.topLeft()) / ratio, QSizeF(band.size()) / ratio), layer, QRectF(band));
    }
    painter.restore();
}

QRectF strokeBounds(const std::vector<QPointF>& points, double width) {
    if (points.empty()) return {};
    double left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double m = width;
    return QRectF(QPointF(left - m, top - m), QPointF(right + m, bottom + m));
}

QImage layerImage(const QRectF& region, qreal ratio, QPainter::RenderHints hints,
                  const std::function<void(QPainter&)>& paint) {
    const QSize pixels(static_cast<int>(std::ceil(region.width() * ratio)),
                       static_cast<int>(std::ceil(region.height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(hints);
    p.translate(-region.topLeft());
    p.setClipRect(region);
    paint(p);
    return image;
}


} // namespace qb
