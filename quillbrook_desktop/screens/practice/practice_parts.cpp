#include "quillbrook_desktop/screens/practice/practice_parts.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qb {

QbmView* markupView(const QString& markup, const TextStyle& style, const DiagramMap* assets, QWidget* parent,
                    bool italic) {
    auto* view = new QbmView(markup, parent);
    QbmTextStyle base = qbmStyle(style);
    if (italic) base.italic = true;
    view->setBaseStyle(base);
    if (assets) view->setAssets(*assets);
    return view;
}

QbmView* instructionView(const Question& q, const TextStyle& style, QWidget* parent, bool selectable) {
    if (!q.instructionQbm || q.instructionQbm->trimmed().isEmpty()) return nullptr;
    QbmView* view = markupView(*q.instructionQbm, style, &q.assets, parent, true);
    view->setObjectName(QStringLiteral("instruction"));
    view->setSelectable(selectable);
    return view;
}

QScrollArea* plainScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

void replaceOrInsert(QBoxLayout* layout, QWidget* old, QWidget* next, int index, int stretch) {
    if (old) {
        layout->replaceWidget(old, next);
        delete old;
    } else {
        layout->insertWidget(index, next, stretch);
    }
}

QVariantAnimation* colourFade(QWidget* owner, double& t, int ms) {
    auto* fade = new QVariantAnimation(owner);
    fade->setDuration(ms);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, owner, [owner, &t](const QVariant& v) {
        t = v.toDouble();
        owner->update();
    });
    return fade;
}

// ---- LetterTile ---------------------------------------------------------------

LetterTile::LetterTile(const QString& label, const QString& namePrefix, double letterBox, std::function<void()> onTap,
                       const char* what, QWidget* parent)
    : QAbstractButton(parent), label_(label), letterBox_(letterBox) {
    setObjectName(namePrefix + label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Enter keeps the page's meaning (check, go on); a letter or a click picks.
    passEnterOn(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(14 + int(letterBox) + 14, 12, 16, 12);
    connect(this, &QAbstractButton::clicked, this, guard([onTap = std::move(onTap)](auto&&...) {
                if (onTap) onTap();
            }, what));
    fade_ = colourFade(this, t_);
}

bool LetterTile::fading() const { return fade_->state() == QAbstractAnimation::Running; }

QSize LetterTile::sizeHint() const {
    const QSize inner = layout()->sizeHint();
    return {inner.width(), std::max(inner.height(), int(letterBox_) + 24)};
}

QSize LetterTile::minimumSizeHint() const { return {int(letterBox_) + 80, int(letterBox_) + 24}; }

int LetterTile::heightForWidth(int width) const {
    return std::max(layout()->heightForWidth(width), int(letterBox_) + 24);
}

void LetterTile::setLocked(bool locked) {
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LetterTile::fadeToNewLook(bool atOnce) {
    fade_->stop();
    if (atOnce) {
        t_ = 1;
        update();
        return;
    }
    t_ = 0;
    fade_->start();
}

void LetterTile::paintLetter(QPainter& p, const QRectF& box, const QColor& color) const {
    const TextStyle letter{15, 700, std::nullopt, std::nullopt, {}, color};
    const QSizeF size = letter.measure(label_);
    letter.draw(p, QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), label_);
}

// ---- PaintedButton ------------------------------------------------------------

PaintedButton::PaintedButton(QString icon, QString text, QColor fill, QColor ink, int height, double radius,
                             QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), fill_(fill), ink_(ink), height_(height), radius_(radius) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, with the page's keys.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TextStyle PaintedButton::style() const { return TextStyle{14, 600, std::nullopt, std::nullopt, {}, ink_}; }

QSize PaintedButton::sizeHint() const {
    if (text().isEmpty()) return QSize(height_, height_);
    const QSizeF t = style().measure(text());
    return QSize(int(std::ceil(t.width() + 20 + 6 + 28)), height_);
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_;
    QColor ink = ink_;
    if (!isEnabled()) {
        fill.setAlphaF(fill.alphaF() * 0.5);
        ink.setAlphaF(0.45);
    } else if (underMouse() || isDown()) {
        fill = fill.darker(104);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(palette::primary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius_, radius_);
    }
    if (text().isEmpty()) {
        const double s = 22;
        paintIcon(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), icon_, ink);
        return;
    }
    const double s = 20;
    paintIcon(p, QRectF(14, (height() - s) / 2, s, s), icon_, ink);
    TextStyle label = style();
    label.color = ink;
    label.draw(p, QPointF(14 + s + 6, (height() - label.lineHeight()) / 2), text());
}

} // namespace qb
