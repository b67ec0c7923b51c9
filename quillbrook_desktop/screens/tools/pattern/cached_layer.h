#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>

class QPainter;

namespace qb {

// A still part of an animated drawing (a grid, axes, kept paths), painted
// once into an image and drawn from it on every frame until its key or
// place changes, so a frame paints only what moves over it. `draw` paints
// in the drawing's own coordinates; the image covers only `region` (in
// those coordinates), at the painter's device pixel ratio and with its
// render hints. On a device that draws no pixels (a printer, a recording,
// a checking device), or under a transform beyond a shift, `draw` paints
// straight on the painter each time.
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

// A layer's key made of the numbers it is drawn from, each written exactly.
QString layerKey(std::initializer_list<double> numbers);

} // namespace qb
