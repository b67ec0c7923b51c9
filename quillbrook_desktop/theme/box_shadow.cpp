#include "quillbrook_desktop/theme/box_shadow.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qb {

namespace {

double sigmaOf(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }

// Widths of three box blurs whose sum approximates a Gaussian of sigma.
std::array<int, 3> boxesFor(double sigma) {
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i) sizes[std::size_t(i)] = i < m ? lower : upper;
    return sizes;
}

// One box blur of radius r along rows (horizontal) or columns, on all four
// channels of premultiplied pixels.
void boxBlur(QImage& img, int r, bool horizontal) {
    if (r <= 0) return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    std::vector<QRgb> src(static_cast<std::size_t>(len));
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        const auto px = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(line))[i]
                              : reinterpret_cast<QRgb*>(img.scanLine(i))[line];
        };
        for (int i = 0; i < len; ++i) src[std::size_t(i)] = px(i);
        const auto at = [&](int i) { return i < 0 || i >= len ? QRgb(0) : src[std::size_t(i)]; };
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb c = at(i);
            sa += qAlpha(c), sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
        }
        for (int i = 0; i < len; ++i) {
            px(i) = qRgba(sr / window, sg / window, sb / window, sa / window);
            const QRgb out = at(i - r), in = at(i + r + 1);
            sa += qAlpha(in) - qAlpha(out), sr += qRed(in) - qRed(out);
            sg += qGreen(in) - qGreen(out), sb += qBlue(in) - qBlue(out);
        }
    }
}

struct ShadowKey {
    int w, h, radius, blur, dpr;
    QRgb color;
    bool operator==(const ShadowKey&) const = default;
};
size_t qHash(const ShadowKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.w, k.h, k.radius, k.blur, k.dpr, k.color);
}

} // namespace

void gaussianBlur(QImage& image, double sigma) {
    if (sigma <= 0 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int box : boxesFor(sigma)) {
        const int r = (box - 1) / 2;
        boxBlur(image, r, true);
        boxBlur(image, r, false);
    }
}

double BoxShadow::extent() const { return std::ceil(3 * sigmaOf(blurRadius)); }

void BoxShadow::paint(QPainter& painter, const QRectF& box, double radius) const {
    if (!color.isValid() || color.alpha() == 0 || box.isEmpty()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double pad = extent();
    // The shape is blurred once per size and kept: hover animations repaint
    // the same shadows many times.
    static QCache<ShadowKey, QImage> cache(64);
    const ShadowKey key{int(std::lround(box.width() * 4)), int(std::lround(box.height() * 4)), int(std::lround(radius * 4)),
                        int(std::lround(blurRadius * 4)), int(std::lround(dpr * 100)), color.rgba()};
    QImage* image = cache.object(key);
    if (!image) {
        const QSize size(int(std::ceil((box.width() + 2 * pad) * dpr)), int(std::ceil((box.height() + 2 * pad) * dpr)));
        auto* made = new QImage(size, QImage::Format_ARGB32_Premultiplied);
        made->fill(Qt::transparent);
        {
            QPainter p(made);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(pad, pad, box.width(), box.height()), radius, radius);
        }
        gaussianBlur(*made, sigmaOf(blurRadius) * dpr);
        made->setDevicePixelRatio(dpr);
        image = made;
        cache.insert(key, made);
    }
    painter.drawImage(box.topLeft() + offset - QPointF(pad, pad), *image);
}

} // namespace qb
