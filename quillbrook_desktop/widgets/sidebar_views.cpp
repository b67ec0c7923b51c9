#include "quillbrook_desktop/widgets/sidebar_views.h"

#include "quillbrook/ui/effect_hold.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/scrollbars.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"

#include <QGraphicsOpacityEffect>
#include <QBoxLayout>
#include <QPointer>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kSidebarHover = 0xFF171E52;
constexpr QRgb kSidebarInk = 0xFFC5CAF0;
constexpr QRgb kGroupInk = 0xFF8A92C9;

} // namespace

TextStyle styleOf(double size, int weight, QColor color) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return style;
}

QSize syncPillSize(const QString& text, const QColor& ink) {
    const double w = 14 + 17 + 8 + styleOf(13, 500, ink).measure(text).width() + 14;
    return {static_cast<int>(std::ceil(w)), 42};
}

void paintSyncPill(QPainter& p, const QRect& rect, const QColor& fill, const QString& icon, const QColor& ink,
                   const QString& text) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect), 12, 12);
    paintIcon(p, QRectF(14, (rect.height() - 17) / 2.0, 17, 17), icon, ink);
    const TextStyle style = styleOf(13, 500, ink);
    style.draw(p, QPointF(14 + 17 + 8, (rect.height() - style.lineHeight()) / 2), text);
}

QString initialsOf(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    QString initials;
    for (int i = 0; i < words.size() && i < 2; ++i) initials += words[i].left(1).toUpper();
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

// ---- IconButton --------------------------------------------------------------

IconButton::IconButton(QString icon, QColor fill, QColor ink, int size, int iconSize, double radius, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), fill_(fill), ink_(ink), iconSize_(iconSize), radius_(radius) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(underMouse() ? fill_.lighter(120) : fill_);
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    const QRectF box((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_, iconSize_);
    paintIcon(p, box, icon_, ink_);
    paintFocusRingIfFocused(p, this, QRectF(rect()), radius_, true);
}

// ---- SidebarItem -------------------------------------------------------------

SidebarItem::SidebarItem(QString label, QString icon, bool selected, int badge, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), selected_(selected), badge_(badge),
      selectedT_(selected ? 1 : 0), hoverAnim_(new QVariantAnimation(this)), selectAnim_(new QVariantAnimation(this)) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(42); // 40 and 2 of space below
    setFocusPolicy(Qt::StrongFocus);
    hoverAnim_->setDuration(140);
    connect(hoverAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hoverT_ = v.toDouble();
        update();
    });
    // Selecting changes the colours as smoothly as hovering does.
    selectAnim_->setDuration(140);
    connect(selectAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        selectedT_ = v.toDouble();
        update();
    });
}

QColor SidebarItem::fill() const {
    const QColor idle = palette::mix(QColor(0, 0, 0, 0), QColor::fromRgba(kSidebarHover), hoverT_);
    return palette::mix(idle, QColor::fromRgba(palette::primary), selectedT_);
}

QColor SidebarItem::ink() const {
    const QColor idle = palette::mix(QColor::fromRgba(kSidebarInk), Qt::white, hoverT_);
    return palette::mix(idle, Qt::white, selectedT_);
}

QSize SidebarItem::sizeHint() const { return {200, row_ + 2}; }

void SidebarItem::setRowHeight(int height) {
    if (height == row_) return;
    row_ = height;
    setFixedHeight(row_ + 2);
    update();
}

void SidebarItem::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    animateHover(true);
}

void SidebarItem::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    animateHover(false);
}

void SidebarItem::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    selectAnim_->stop();
    if (!isVisible()) {
        // Not shown yet: it starts in its state.
        selectedT_ = selected ? 1 : 0;
        update();
        return;
    }
    selectAnim_->setStartValue(selectedT_);
    selectAnim_->setEndValue(selected ? 1.0 : 0.0);
    selectAnim_->start();
    update();
    // The column behind paints the glow.
    if (QWidget* column = parentWidget()) column->update();
}

void SidebarItem::animateHover(bool on) {
    hover_ = on;
    hoverAnim_->stop();
    hoverAnim_->setStartValue(hoverT_);
    hoverAnim_->setEndValue(on ? 1.0 : 0.0);
    hoverAnim_->start();
}

namespace {

constexpr double kItemLabelLeft = 44;
constexpr double kItemRight = 12;

TextStyle itemLabelStyle(QColor ink) { return styleOf(14, 500, ink); }

double badgeWidth(int badge) {
    if (badge <= 0) return 0;
    const TextStyle countStyle = styleOf(12, 700, Qt::white);
    return std::max(22.0, countStyle.measure(QString::number(badge)).width() + 12) + 8;
}

} // namespace

QString SidebarItem::shownLabel() const {
    const double room = width() - kItemRight - badgeWidth(badge_) - kItemLabelLeft;
    return QFontMetricsF(itemLabelStyle(ink()).font()).elidedText(text(), Qt::ElideRight, room);
}

int SidebarItem::widthForLabel() const {
    return int(std::ceil(kItemLabelLeft + itemLabelStyle(ink()).measure(text()).width() + badgeWidth(badge_) + kItemRight));
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row(0, 0, width(), row_);
    // The selected item's glow is painted by the column behind it: drawn
    // here it would be cut at the item's edges.
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(row, 12, 12);
    paintIcon(p, QRectF(12, (row_ - 20) / 2.0, 20, 20), icon_, ink());
    double right = width() - kItemRight;
    if (badge_ > 0) {
        const TextStyle countStyle = styleOf(12, 700, Qt::white);
        const QString count = QString::number(badge_);
        const double w = badgeWidth(badge_) - 8;
        const QRectF pill(right - w, (row_ - 22) / 2.0, w, 22);
        p.setBrush(QColor(0xFF, 0x5E, 0x62));
        p.drawRoundedRect(pill, 11, 11);
        p.setFont(countStyle.font());
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, count);
        right = pill.left() - 8;
    }
    const TextStyle labelStyle = itemLabelStyle(ink());
    p.setFont(labelStyle.font());
    p.setPen(ink());
    const QRectF labelBox(kItemLabelLeft, 0, right - kItemLabelLeft, row_);
    p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
    // White on the selected blue, light blue on the night.
    if (showsFocusRing(this)) {
        if (selected_) {
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(row.adjusted(1, 1, -1, -1), 11, 11);
        } else {
            paintFocusRing(p, row, 12, true);
        }
    }
}

// ---- SidebarPerson -----------------------------------------------------------

SidebarPerson::SidebarPerson(QString name, QString role, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), role_(std::move(role)),
      signOut_(new IconButton(QStringLiteral("logout"), QColor(0xFF222A66), QColor::fromRgba(kSidebarInk), 34, 18,
                              10, this)) {
    signOut_->setObjectName(QStringLiteral("signOut"));
    signOut_->setToolTip(QStringLiteral("Sign out"));
    connect(signOut_, &QAbstractButton::clicked, this, guard([onTap = std::move(onTap)](auto&&...) {
                if (onTap) onTap();
            }, "sign out"));
    setFixedHeight(58);
}

QString SidebarPerson::initials() const { return initialsOf(name_); }

QSize SidebarPerson::sizeHint() const { return {220, 58}; }

void SidebarPerson::paintEvent(QPaintEvent*) {
    signOut_->move(width() - 10 - 34, (height() - 34) / 2);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kSidebarHover));
    p.drawRoundedRect(QRectF(rect()), 16, 16);
    const QRectF avatar(10, (height() - 38) / 2.0, 38, 38);
    p.setBrush(QColor(0xFF, 0xB0, 0x20));
    p.drawEllipse(avatar);
    p.setFont(styleOf(14, 700, QColor()).font());
    p.setPen(QColor::fromRgba(palette::night));
    p.drawText(avatar, Qt::AlignCenter, initials());
    const double left = avatar.right() + 10;
    const double textWidth = width() - 10 - 34 - 8 - left;
    const TextStyle nameStyle = styleOf(13.5, 600, Qt::white);
    const TextStyle roleStyle = styleOf(11.5, 400, QColor(0xFFA9AFDD));
    const double top = (height() - nameStyle.lineHeight() - roleStyle.lineHeight()) / 2;
    p.setFont(nameStyle.font());
    p.setPen(Qt::white);
    p.drawText(QRectF(left, top, textWidth, nameStyle.lineHeight()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nameStyle.font()).elidedText(name_, Qt::ElideRight, textWidth));
    p.setFont(roleStyle.font());
    p.setPen(roleStyle.color);
    p.drawText(QRectF(left, top + nameStyle.lineHeight(), textWidth, roleStyle.lineHeight()),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(roleStyle.font()).elidedText(role_, Qt::ElideRight, textWidth));
}

// ---- sidebarScroll -----------------------------------------------------------

QScrollArea* sidebarScroll(QWidget* list, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    useOnDarkScrollbars(scroll, true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget, QWidget#%1 "
                                         "{ background: transparent; border: none; }")
                              .arg(list->objectName()));
    scroll->setWidget(list);
    return scroll;
}

// ---- SidebarBrand ------------------------------------------------------------

SidebarBrand::SidebarBrand(QWidget* parent) : QWidget(parent) { setFixedHeight(34 + 14); }

void SidebarBrand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap mark = brandMark(34, devicePixelRatioF());
    p.drawPixmap(QRectF(8, 0, 34, 34), mark, QRectF(QPointF(0, 0), mark.size()));
    TextStyle style = styleOf(21, 800, Qt::white);
    style.family = QStringLiteral("Bricolage Grotesque");
    style.letterSpacing = -0.4;
    const double top = (34 - style.lineHeight()) / 2;
    style.draw(p, QPointF(8 + 34 + 10, top), wordMarkFirst());
    const double first = style.measure(wordMarkFirst()).width();
    style.withColor(QColor(0xFF4FA3FF)).draw(p, QPointF(8 + 34 + 10 + first, top), wordMarkSecond());
}

// ---- SidebarGroupLabel -------------------------------------------------------

namespace {
TextStyle groupStyle() {
    TextStyle style = styleOf(11, 600, QColor::fromRgba(kGroupInk));
    style.letterSpacing = 1.3;
    return style;
}
} // namespace

SidebarGroupLabel::SidebarGroupLabel(const QString& text, bool first, QWidget* parent)
    : StyledLabel(text, groupStyle(), parent) {
    setObjectName(QStringLiteral("group-") + text);
    setContentsMargins(12, first ? 4 : 14, 12, 6);
}

// ---- SidebarMadeBy -----------------------------------------------------------

SidebarMadeBy::SidebarMadeBy(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 24, 0);
    row->addWidget(new MadeByTalvero(true, Qt::AlignLeft, this));
    row->addStretch(1);
}

// ---- Page transition -------------------------------------------------------------

// One half of the page switch: the page fades in and rises from 1.5 % of its
// height below its place (or, going out, the reverse), with an ease-out curve.
// Going in, the rise is the page layout's top margin; going out, the page has
// left the layout and is moved itself, and is deleted at the end. A page still
// on its way in when it has to go stops that first, so two animations never
// drive one page, and it fades out from where it had got to.
void runPageTransition(QWidget* page, bool in, QBoxLayout* layout, int slide, int durationMs) {
    static const QString kName = QStringLiteral("pageTransition");
    for (auto* running : page->findChildren<QVariantAnimation*>(kName, Qt::FindDirectChildrenOnly)) {
        QObject::disconnect(running, nullptr, nullptr, nullptr);
        running->stop();
        running->deleteLater();
    }
    auto* existing = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    QPointer<QGraphicsOpacityEffect> effect = existing ? existing : new QGraphicsOpacityEffect(page);
    if (!existing) {
        effect->setOpacity(in ? 0 : 1);
        page->setGraphicsEffect(effect);
        // The page's own cards lift with effects, which cannot be drawn
        // inside this one.
        holdInnerEffects(page, effect);
    }
    const double from = in ? 0 : effect->opacity();
    const QPoint home = page->pos();
    auto* anim = new QVariantAnimation(page);
    anim->setObjectName(kName);
    anim->setDuration(durationMs);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(in ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    QPointer<QWidget> guardPage(page);
    QPointer<QBoxLayout> guardLayout(layout);
    QObject::connect(anim, &QVariantAnimation::valueChanged, page, [=](const QVariant& value) {
        const double t = value.toDouble();
        if (effect) effect->setOpacity(in ? t : from * (1 - t));
        const int offset = qRound(slide * (in ? 1 - t : t));
        if (in) {
            if (guardLayout) guardLayout->setContentsMargins(0, offset, 0, 0);
        } else if (guardPage) {
            guardPage->move(home + QPoint(0, offset));
        }
    });
    QObject::connect(anim, &QVariantAnimation::finished, page, [=] {
        if (!guardPage) return;
        if (in) {
            guardPage->setGraphicsEffect(nullptr);
            if (guardLayout) guardLayout->setContentsMargins(0, 0, 0, 0);
        } else {
            guardPage->hide();
            guardPage->deleteLater();
        }
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace qb
