#include "quillbrook/ui/icon.h"

#include "quillbrook/ui/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace qb {

Q_LOGGING_CATEGORY(lcIcon, "qb.icon")

void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, QColor color) {
    if (name.isEmpty() || rect.height() <= 0) return;
    const QString family = QString::fromUtf8(kIconFamily);
    QFont font(family);
    const int px = std::max(1, qRound(rect.height()));
    font.setPixelSize(px);
    // Never spell the name out in another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            qCWarning(lcIcon) << "the icon font" << family << "is not loaded; icons are not drawn";
        }
        return;
    }
    // Each icon fills the em square that sits on the baseline: centre that
    // square in rect.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(name);
    const QPointF baseline(rect.center().x() - advance / 2, rect.center().y() + px / 2.0);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, name);
    painter.restore();
}

Icon::Icon(QString name, int size, QColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Icon::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
}

void Icon::setIconSize(int size) {
    if (size == size_) return;
    size_ = size;
    updateGeometry();
    update();
}

void Icon::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

QSize Icon::sizeHint() const { return {size_, size_}; }

QSize Icon::minimumSizeHint() const { return sizeHint(); }

void Icon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size_, size_)).translated(
        (width() - size_) / 2.0, (height() - size_) / 2.0);
    paintIcon(painter, box, name_, color_.isValid() ? color_ : palette().color(foregroundRole()));
}

} // namespace qb

namespace qb {

QIcon glyphIcon(const QString& name, QColor color, int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintIcon(p, QRectF(0, 0, size, size), name, color);
    return QIcon(pixmap);
}

namespace {

// Paints over every mostly clear pixel of `image` that the outside cannot
// reach: the outside is what the mostly clear pixels join up to from the
// image's edge. The pixels on the border with the outside keep their soft
// edge.
void fillEnclosed(QImage& image, QColor color) {
    const int w = image.width(), h = image.height();
    const auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    const auto clear = [&](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };
    std::vector<char> outside(std::size_t(w) * std::size_t(h), 0);
    std::vector<QPoint> pending;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || outside[at(x, y)] || !clear(x, y)) return;
        outside[at(x, y)] = 1;
        pending.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) {
        reach(x, 0);
        reach(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        reach(0, y);
        reach(w - 1, y);
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        reach(p.x() - 1, p.y());
        reach(p.x() + 1, p.y());
        reach(p.x(), p.y() - 1);
        reach(p.x(), p.y() + 1);
    }
    const auto bordersOutside = [&](int x, int y) {
        return (x > 0 && outside[at(x - 1, y)]) || (x < w - 1 && outside[at(x + 1, y)]) ||
               (y > 0 && outside[at(x, y - 1)]) || (y < h - 1 && outside[at(x, y + 1)]);
    };
    const QRgb solid = color.rgba();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!outside[at(x, y)] && qAlpha(image.pixel(x, y)) < color.alpha() && !bordersOutside(x, y))
                image.setPixel(x, y, solid);
}

} // namespace

QIcon filledGlyphIcon(const QString& name, QColor color, int size) {
    // Drawn unpremultiplied, so that a pixel set by hand takes the colour as
    // it is.
    QImage image(size * 2, size * 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(2, 2);
        paintIcon(p, QRectF(0, 0, size, size), name, color);
    }
    fillEnclosed(image, color);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

} // namespace qb
