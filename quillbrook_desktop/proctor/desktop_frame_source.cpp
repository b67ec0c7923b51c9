#include "quillbrook_desktop/proctor/desktop_frame_source.h"

#include "quillbrook/core/desktop/app_window.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qb {

DesktopFrameSource::DesktopFrameSource(std::unique_ptr<CameraSource> camera) : camera_(std::move(camera)) {}

DesktopFrameSource::~DesktopFrameSource() = default;

ViewKey& DesktopFrameSource::screenKey() {
    static ViewKey key(QStringLiteral("watched screen"));
    return key;
}

double DesktopFrameSource::pixelRatioFor(double logicalWidth) {
    return logicalWidth > 1024.0 ? 1024.0 / logicalWidth : 1.0;
}

QCoro::Task<std::optional<QByteArray>> DesktopFrameSource::screen() {
    const bool inFront = co_await AppWindow::isForeground();
    if (!inFront) {
        std::optional<QByteArray> shot = co_await AppWindow::captureScreen();
        if (shot && !shot->isEmpty()) co_return shot;
    }
    co_return ownFrame();
}

std::optional<QByteArray> DesktopFrameSource::ownFrame() const {
    try {
        QWidget* view = screenKey().widget();
        // Nothing has been drawn yet (before the first frame, or while the
        // view is hidden): there is no picture to take.
        if (!view || !view->isVisible() || view->width() <= 0 || view->height() <= 0) return std::nullopt;
        const double ratio = pixelRatioFor(view->width());
        const QSize size(std::max(1, static_cast<int>(std::lround(view->width() * ratio))),
                         std::max(1, static_cast<int>(std::lround(view->height() * ratio))));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return std::nullopt;
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.scale(ratio, ratio);
            view->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
        return bytes;
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<QByteArray>> DesktopFrameSource::camera() {
    if (!camera_) co_return std::nullopt;
    co_return co_await camera_->frame();
}

QCoro::Task<void> DesktopFrameSource::release() {
    if (camera_) co_await camera_->release();
}

} // namespace qb
