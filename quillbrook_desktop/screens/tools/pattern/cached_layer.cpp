#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace qb {

void CachedLayer::paint(QPainter& painter, const QRectF& region, const QString& key, const std::function<void(QPainter&)>& draw) {
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    if (!raster || !region.isValid() || !std::isfinite(region.width()) || !std::isfinite(region.height()) ||
        region.width() > 16384 || region.height() > 16384) {
        draw(painter);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (image_.isNull() || key_ != key || region_ != region || image_.devicePixelRatioF() != dpr) {
        const QSize pixels(int(std::ceil(region.width() * dpr)), int(std::ceil(region.height() * dpr)));
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::transparent);
        QPainter layer(&image_);
        layer.setRenderHints(painter.renderHints());
        layer.translate(-region.topLeft());
        draw(layer);
        layer.end();
        key_ = key;
        region_ = region;
        ++renders_;
    }
    painter.drawImage(region.topLeft(), image_);
}

} // namespace qb
