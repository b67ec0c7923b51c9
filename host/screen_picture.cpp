#include "host/screen_picture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace qb::host {

QSize screenPictureSize(QSize screen) {
    if (screen.width() <= 1280) return screen;
    const double height = static_cast<double>(screen.height()) * 1280.0 / screen.width();
    return QSize(1280, std::max(1, static_cast<int>(std::lround(height))));
}

QByteArray encodeScreenJpeg(const QImage& screen) {
    if (screen.isNull() || screen.width() <= 0 || screen.height() <= 0) return {};
    const QSize target = screenPictureSize(screen.size());
    QImage picture = target == screen.size()
                         ? screen
                         : screen.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_RGB888);
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(62);
    if (!writer.write(picture)) return {};
    return bytes;
}

QImage composeScreens(const QList<ScreenGrab>& grabs) {
    QRect desktop;
    double scale = 0.0;
    for (const ScreenGrab& g : grabs) {
        if (g.image.isNull() || g.geometry.isEmpty()) continue;
        desktop = desktop.united(g.geometry);
        // Device pixels per logical pixel; the largest keeps every monitor sharp.
        scale = std::max(scale, static_cast<double>(g.image.width()) / g.geometry.width());
    }
    if (desktop.isEmpty() || scale <= 0.0) return {};
    const QSize size(static_cast<int>(std::lround(desktop.width() * scale)),
                     static_cast<int>(std::lround(desktop.height() * scale)));
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ScreenGrab& g : grabs) {
        if (g.image.isNull() || g.geometry.isEmpty()) continue;
        const QPoint offset = g.geometry.topLeft() - desktop.topLeft();
        const QRect target(static_cast<int>(std::lround(offset.x() * scale)),
                           static_cast<int>(std::lround(offset.y() * scale)),
                           static_cast<int>(std::lround(g.geometry.width() * scale)),
                           static_cast<int>(std::lround(g.geometry.height() * scale)));
        painter.drawImage(target, g.image);
    }
    painter.end();
    return out;
}

} // namespace qb::host
