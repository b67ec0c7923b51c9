#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace qb {

void CachedLayer::paint(QPainter& painter, const QRectF& region, const QString& key, const std::function<void(QPainter&)>& draw) {
    if (!paintsPixels(painter) || painter.transform().type() > QTransform::TxTranslate || !region.isValid() ||
        !std::isfinite(region.width()) || !std::isfinite(region.height()) || region.width() > 16384 ||
        region.height() > 16384) {
        draw(painter);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (image_.isNull() || key_ != key || region_ != region || image_.devicePixelRatioF() != ratio) {
        image_ = layerImage(region, ratio, painter.renderHints(), draw);
        key_ = key;
        region_ = region;
        ++renders_;
        if (image_.isNull()) {
            draw(painter);
            return;
        }
    }
    painter.drawImage(region.topLeft(), image_);
}

QString layerKey(std::initializer_list<double> numbers) {
    QString key;
    for (const double n : numbers) {
        key += QString::number(n, 'g', 17);
        key += u',';
    }
    return key;
}

} // namespace qb
