#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace qb {

// A still part of an animated drawing, painted once into an image and drawn
// from it on every frame until its key or place changes. `draw` paints in
// the drawing's own coordinates; the image covers only `region` (in those
// coordinates), at the painter's device pixel ratio. On a device that is no
// raster (a recording or checking one) it draws straight through.
class CachedLayer {
public:
    void paint(QPainter& painter, const QRectF& region, const QString& key, const std::function<void(QPainter&)>& draw);
    // Forgets the image, so the next paint draws anew.
    void clear() { image_ = QImage(); }
    // How many times the layer was drawn into its image (tests).
    int renders() const { return renders_; }

private:
    QImage image_;
    QRectF region_;
    QString key_;
    int renders_ = 0;
};

} // namespace qb
