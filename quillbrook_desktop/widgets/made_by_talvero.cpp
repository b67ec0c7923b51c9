#include "quillbrook_desktop/widgets/made_by_talvero.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QPainter>

#include <cmath>

namespace qb {

namespace {
constexpr double kLineGap = 2;
}

MadeByTalvero::MadeByTalvero(bool compact, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), compact_(compact), alignment_(alignment) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(spokenLabel());
    followTextScale(this);
}

TextStyle MadeByTalvero::firstStyle(bool compact) {
    return TextStyle{compact ? 9.5 : 11, 600, std::nullopt, 1.6, {}, QColor::fromRgba(0xFF8A92C9)};
}

TextStyle MadeByTalvero::secondStyle(bool compact) {
    return TextStyle{compact ? 13.0 : 16.0, 800, std::nullopt, 0.1, QString::fromUtf8(kHeadingFamily),
                     QColor(Qt::white)};
}

QSizeF MadeByTalvero::measure(bool compact) {
    const QSizeF a = firstStyle(compact).measure(firstLine());
    const QSizeF b = secondStyle(compact).measure(secondLine());
    return {std::max(a.width(), b.width()), a.height() + kLineGap + b.height()};
}

void MadeByTalvero::paint(QPainter& painter, const QRectF& box, bool compact, Qt::Alignment alignment) {
    const auto x = [&](double w) {
        if (alignment & Qt::AlignHCenter) return box.left() + (box.width() - w) / 2;
        if (alignment & Qt::AlignRight) return box.right() - w;
        return box.left();
    };
    const TextStyle first = firstStyle(compact), second = secondStyle(compact);
    const QSizeF a = first.measure(firstLine());
    const QSizeF b = second.measure(secondLine());
    first.draw(painter, QPointF(x(a.width()), box.top()), firstLine());
    second.draw(painter, QPointF(x(b.width()), box.top() + a.height() + kLineGap), secondLine());
}

QSize MadeByTalvero::sizeHint() const {
    const QSizeF s = measure(compact_);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void MadeByTalvero::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p, rect(), compact_, alignment_);
}

} // namespace qb
