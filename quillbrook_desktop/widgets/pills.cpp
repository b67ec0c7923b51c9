#include "quillbrook_desktop/widgets/pills.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/subject_look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qb {

namespace {

// The text of pills and chips: 12, weight 600.
TextStyle pillText(const QColor& color) { return TextStyle{12, 600, std::nullopt, std::nullopt, {}, color}; }

constexpr double kPillPadH = 10;
constexpr double kPillPadV = 4;

QSize ceilSize(double w, double h) { return QSize(int(std::ceil(w)), int(std::ceil(h))); }

void paintPill(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const double radius = std::min(99.0, r.height() / 2);
    p.drawRoundedRect(r, radius, radius);
}

} // namespace

void followTextScale(QWidget* widget) {
    QObject::connect(&TextScale::instance(), &TextScale::changed, widget, [widget] {
        widget->updateGeometry();
        widget->update();
    });
}

// ---- AcePill --------------------------------------------------------------

AcePill::AcePill(std::optional<AceState> state, std::optional<double> score, std::optional<QString> label,
                 QWidget* parent)
    : QWidget(parent), state_(state), score_(score), label_(std::move(label)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    followTextScale(this);
}

QString AcePill::textFor(std::optional<AceState> state, std::optional<double> score,
                         const std::optional<QString>& label) {
    if (label) return *label;
    if (!state) return QStringLiteral("New");
    QString text = aceLabel(*state);
    if (score) text += QLatin1Char(' ') + fixedText(*score * 100, 0) + QLatin1Char('%');
    return text;
}

AcePill::Colors AcePill::colorsFor(std::optional<AceState> state) {
    if (!state) return {0xFFEEF4FF, 0xFF1D3A8A};
    switch (*state) {
    case AceState::aced: return {0xFFFFF4CC, 0xFF7A4F00};
    case AceState::nearly: return {0xFFFFEBD6, 0xFF93370D};
    case AceState::notYet: return {0xFFE9EBF5, 0xFF3B4170};
    }
    return {0xFFEEF4FF, 0xFF1D3A8A};
}

QSize AcePill::sizeHint() const {
    const QSizeF t = pillText({}).measure(text());
    return ceilSize(t.width() + 2 * kPillPadH, t.height() + 2 * kPillPadV);
}

void AcePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Colors c = colors();
    paintPill(p, rect(), QColor::fromRgba(c.fill));
    const TextStyle style = pillText(QColor::fromRgba(c.ink));
    const QSizeF t = style.measure(text());
    style.draw(p, QPointF((width() - t.width()) / 2, (height() - t.height()) / 2), text());
}

// ---- Chip -----------------------------------------------------------------

namespace {
constexpr double kChipIcon = 14;
constexpr double kChipGap = 5;
} // namespace

Chip::Chip(QString text, QColor fill, QColor ink, QString icon, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), fill_(fill), ink_(ink), icon_(std::move(icon)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
    followTextScale(this);
}

QSize Chip::sizeHint() const { return sizeFor(text_, icon_); }

QSize Chip::minimumSizeHint() const {
    if (!elides_) return sizeHint();
    const QSize whole = sizeHint();
    return {std::min(whole.width(), sizeFor(QStringLiteral("\u2026"), icon_).width()), whole.height()};
}

void Chip::setLook(QString text, QColor fill, QColor ink) {
    if (text == text_ && fill == fill_ && ink == ink_) return;
    text_ = std::move(text);
    fill_ = fill;
    ink_ = ink;
    setAccessibleName(text_);
    if (elides_) setToolTip(text_);
    updateGeometry();
    update();
}

void Chip::setElides(bool on) {
    elides_ = on;
    setSizePolicy(on ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(on ? text_ : QString());
    updateGeometry();
}

QString Chip::shownText() const {
    if (!elides_ || width() >= sizeHint().width()) return text_;
    const double iconPart = icon_.isEmpty() ? 0 : kChipIcon + kChipGap;
    const QFontMetricsF metrics(pillText({}).font());
    return metrics.elidedText(text_, Qt::ElideRight, std::max(0.0, width() - iconPart - 2 * kPillPadH));
}

QSize Chip::sizeFor(const QString& text, const QString& icon) {
    const QSizeF t = pillText({}).measure(text);
    const double iconPart = icon.isEmpty() ? 0 : kChipIcon + kChipGap;
    return ceilSize(t.width() + iconPart + 2 * kPillPadH, std::max(t.height(), icon.isEmpty() ? 0 : kChipIcon) +
                                                             2 * kPillPadV);
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), shownText(), fill_, ink_, icon_);
}

void Chip::paint(QPainter& p, const QRectF& rect, const QString& text, const QColor& fill, const QColor& ink,
                 const QString& icon) {
    p.save();
    paintPill(p, rect, fill);
    const TextStyle style = pillText(ink);
    const QSizeF t = style.measure(text);
    const double iconPart = icon.isEmpty() ? 0 : kChipIcon + kChipGap;
    double x = rect.x() + (rect.width() - t.width() - iconPart) / 2;
    const double middle = rect.y() + rect.height() / 2;
    if (!icon.isEmpty()) {
        paintIcon(p, QRectF(x, middle - kChipIcon / 2, kChipIcon, kChipIcon), icon, ink);
        x += iconPart;
    }
    style.draw(p, QPointF(x, middle - t.height() / 2), text);
    p.restore();
}

// ---- Kbd ------------------------------------------------------------------

namespace {
TextStyle kbdText(const QColor& color) { return TextStyle{11.5, 600, std::nullopt, std::nullopt, {}, color}; }
constexpr double kKbdPadH = 6;
constexpr double kKbdPadV = 1;
constexpr double kKbdBorder = 1;
} // namespace

Kbd::Kbd(QString keys, bool dark, QWidget* parent) : QWidget(parent), keys_(std::move(keys)), dark_(dark) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(keys_);
    followTextScale(this);
}

QColor Kbd::fill() const {
    if (!dark_) return Qt::white;
    QColor c(Qt::white);
    c.setAlphaF(0.1f);
    return c;
}

QColor Kbd::border() const {
    if (!dark_) return QColor::fromRgba(palette::outline);
    QColor c(Qt::white);
    c.setAlphaF(0.24f);
    return c;
}

QColor Kbd::ink() const { return dark_ ? QColor(Qt::white) : QColor::fromRgba(palette::body); }

QSize Kbd::sizeHint() const {
    const QSizeF t = kbdText({}).measure(keys_);
    return ceilSize(t.width() + 2 * (kKbdPadH + kKbdBorder), t.height() + 2 * (kKbdPadV + kKbdBorder));
}

void Kbd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BoxDecoration{fill(), border(), kKbdBorder, 5}.paint(p, rect());
    const TextStyle style = kbdText(ink());
    const QSizeF t = style.measure(keys_);
    style.draw(p, QPointF((width() - t.width()) / 2, (height() - t.height()) / 2), keys_);
}

// ---- SubjectBadge and IconTile --------------------------------------------

SubjectBadge::SubjectBadge(QString subjectId, double size, QWidget* parent)
    : QWidget(parent), subjectId_(std::move(subjectId)), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SubjectBadge::sizeHint() const { return ceilSize(size_, size_); }

void SubjectBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SubjectLook look = SubjectLook::of(subjectId_);
    const QRectF box(0, 0, size_, size_);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(look.color));
    p.drawRoundedRect(box, radius(), radius());
    const double icon = iconSize();
    paintIcon(p, QRectF((size_ - icon) / 2, (size_ - icon) / 2, icon, icon), look.icon, Qt::white);
}

IconTile::IconTile(QString icon, QColor fill, double size, double radius, double iconSize, QColor iconColor,
                   QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), fill_(fill), size_(size), radius_(radius), iconSize_(iconSize),
      iconColor_(iconColor) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize IconTile::sizeHint() const { return ceilSize(size_, size_); }

void IconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(0, 0, size_, size_), radius_, radius_);
    paintIcon(p, QRectF((size_ - iconSize_) / 2, (size_ - iconSize_) / 2, iconSize_, iconSize_), icon_, iconColor_);
}

} // namespace qb
