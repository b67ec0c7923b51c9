#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QPainter;
class QSizeF;

namespace qb {

// The still part of a drawing that repaints every frame (axes, labels,
// scales), kept as a raster picture and painted again only when its key
// (the inputs it is drawn from) or the canvas' size changes. On a painter
// that is not raster (a printer, a test's checking device) it draws
// straight through, so every line still reaches the device.
class CachedLayer {
public:
    // Paints the layer at the painter's origin: the kept picture when `key`
    // and the size are those it was made for, else `draw` into a fresh one.
    void paint(QPainter& painter, const QSizeF& size, const QString& key, const std::function<void(QPainter&)>& draw);

    // How many times the picture was made (for tests).
    int made() const { return made_; }

private:
    QImage image_;
    QString key_;
    int made_ = 0;
};

} // namespace qb
