#include "quillbrook/ui/icon.h"

#include "quillbrook/ui/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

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

} // namespace qb
