#include "quillbrook_desktop/widgets/choice_chip.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>

#include <cmath>

namespace qb {

namespace {
TextStyle chipLabel(const QColor& color) { return TextStyle{13.5, 500, std::nullopt, std::nullopt, {}, color}; }
constexpr double kChipCheck = 18;
} // namespace

ChoiceChip::ChoiceChip(QString text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The check mark makes a chosen chip wider.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

void ChoiceChip::setShowsCheck(bool shows) {
    if (showsCheck_ == shows) return;
    showsCheck_ = shows;
    updateGeometry();
    update();
}

QSize ChoiceChip::sizeHint() const {
    const QSizeF t = chipLabel({}).measure(text());
    const double check = isChecked() && showsCheck_ ? kChipCheck + 6 : 0;
    return QSize(int(std::ceil(t.width() + check + 28)), int(std::ceil(std::max(32.0, t.height() + 12))));
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor fill = QColor::fromRgba(on ? 0xFFEEF4FF : palette::white);
    const QColor border = QColor::fromRgba(on ? palette::primary : palette::outline);
    const QColor ink = QColor::fromRgba(on ? 0xFF1D3A8A : palette::body);
    p.setPen(QPen(border, on ? 1.5 : 1));
    p.setBrush(fill);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.drawRoundedRect(r, 8, 8);
    double x = 14;
    if (on && showsCheck_) {
        paintIcon(p, QRectF(x - 2, (height() - kChipCheck) / 2, kChipCheck, kChipCheck), QStringLiteral("check"), ink);
        x += kChipCheck + 4;
    }
    const TextStyle style = chipLabel(ink);
    style.draw(p, QPointF(x, (height() - style.lineHeight()) / 2), text());
}

} // namespace qb
