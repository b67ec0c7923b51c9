#include "quillbrook_desktop/theme/brand.h"

#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <cmath>

namespace qb {

Q_LOGGING_CATEGORY(lcBrand, "qb.brand")

QString wordMarkFirst() { return QString::fromLatin1(kProductName).left(5); }

QString wordMarkSecond() { return QString::fromLatin1(kProductName).mid(5); }

QPixmap brandMark(int size, qreal devicePixelRatio) {
    static const QImage mark = [] {
        QImageReader reader(QStringLiteral(":/assets/brand/quillbrook-mark.webp"));
        QImage image = reader.read();
        if (image.isNull()) qCWarning(lcBrand) << "the product mark cannot be read:" << reader.errorString();
        return image;
    }();
    if (mark.isNull() || size <= 0) return {};
    const int px = int(std::lround(size * devicePixelRatio));
    QPixmap pixmap = QPixmap::fromImage(mark.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace qb
