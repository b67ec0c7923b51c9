#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSizeF>

#include <cmath>

namespace qb {

void CachedLayer::paint(QPainter& painter, const QSizeF& size, const QString& key, const std::function<void(QPainter&)>& draw) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !(size.width() >= 1) || !(size.height() >= 1)) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    const QString fullKey = key + u'@' + QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
    if (image_.isNull() || key_ != fullKey) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
        QPainter layer(&image_);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setRenderHint(QPainter::TextAntialiasing);
        draw(layer);
        key_ = fullKey;
        ++made_;
    }
    painter.drawImage(QPointF(0, 0), image_);
}

} // namespace qb
