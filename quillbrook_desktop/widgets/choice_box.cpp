#include "quillbrook_desktop/widgets/choice_box.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr int kColorMs = 200;
constexpr int kRippleMs = 450;

} // namespace

ChoiceBox::ChoiceBox(bool selected, std::function<void()> onTap, QWidget* child, QMargins padding, int minHeight,
                     QWidget* parent)
    : QAbstractButton(parent), selected_(selected), onTap_(std::move(onTap)), child_(child), minHeight_(minHeight),
      fill_(fillFor(selected)), border_(borderFor(selected)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    // The border is 2 px in both states (transparent when not selected), so
    // the child never moves.
    const int b = int(kBorder);
    layout->setContentsMargins(padding + QMargins(b, b, b, b));
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) guarded(onTap_, "a choice");
    });
}

QColor ChoiceBox::fillFor(bool selected) { return QColor::fromRgba(selected ? 0xFFEEF4FF : 0xFFF7F8FD); }

QColor ChoiceBox::borderFor(bool selected) {
    return selected ? QColor::fromRgba(palette::primary) : QColor(Qt::transparent);
}

unsigned ChoiceBox::labKinds() const { return qobject_cast<const QLabel*>(child_) ? LabLabelled::Choice : 0u; }

QString ChoiceBox::labLabel() const {
    const auto* label = qobject_cast<const QLabel*>(child_);
    if (!label) return {};
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
}

void ChoiceBox::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    const QColor fromFill = fill_, fromBorder = border_;
    const QColor toFill = fillFor(selected), toBorder = borderFor(selected);
    if (!colors_) {
        colors_ = new QVariantAnimation(this);
        colors_->setDuration(kColorMs);
        colors_->setStartValue(0.0);
        colors_->setEndValue(1.0);
    }
    colors_->stop();
    colors_->disconnect(this);
    connect(colors_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& v) {
        const double t = v.toDouble();
        fill_ = palette::mix(fromFill, toFill, t);
        // A transparent end keeps the colour and loses only its alpha.
        border_ = palette::mix(
            fromBorder.alpha() ? fromBorder : QColor(toBorder.red(), toBorder.green(), toBorder.blue(), 0),
            toBorder.alpha() ? toBorder : QColor(fromBorder.red(), fromBorder.green(), fromBorder.blue(), 0), t);
        update();
    });
    connect(colors_, &QVariantAnimation::finished, this, [this, toFill, toBorder] {
        fill_ = toFill;
        border_ = toBorder;
        update();
    });
    colors_->start();
}

QSize ChoiceBox::sizeHint() const {
    QSize s = layout() ? layout()->sizeHint() : QSize();
    return s.expandedTo(QSize(0, minHeight_));
}

QSize ChoiceBox::minimumSizeHint() const {
    QSize s = layout() ? layout()->minimumSize() : QSize();
    return s.expandedTo(QSize(0, minHeight_));
}

void ChoiceBox::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) ripple(event->position());
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ripple(QRectF(rect()).center());
        click();
        return;
    }
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) ripple(QRectF(rect()).center());
    QAbstractButton::keyPressEvent(event);
}

void ChoiceBox::ripple(const QPointF& from) {
    rippleFrom_ = from;
    if (!ripple_) {
        ripple_ = new QVariantAnimation(this);
        ripple_->setDuration(kRippleMs);
        ripple_->setStartValue(0.0);
        ripple_->setEndValue(1.0);
        ripple_->setEasingCurve(QEasingCurve::OutCubic);
        connect(ripple_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(ripple_, &QVariantAnimation::finished, this, qOverload<>(&QWidget::update));
    }
    ripple_->stop();
    ripple_->start();
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // A choice that cannot be taken fades with its text.
    if (!isEnabled()) p.setOpacity(0.5);
    BoxDecoration{fill_, border_, kBorder, kRadius}.paint(p, box);

    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    if (underMouse() && isEnabled()) p.fillRect(box, QColor(0, 0, 0, 10));
    if (ripple_ && ripple_->state() == QAbstractAnimation::Running) {
        // A circle spreading from the tap to the farthest corner, fading.
        const double t = ripple_->currentValue().toDouble();
        double reach = 0;
        for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            reach = std::max(reach, std::hypot(corner.x() - rippleFrom_.x(), corner.y() - rippleFrom_.y()));
        QColor splash = QColor::fromRgba(0x66C8C8C8);
        splash.setAlphaF(splash.alphaF() * float(1.0 - t));
        p.setBrush(splash);
        p.drawEllipse(rippleFrom_, reach * t, reach * t);
    }
    // Reached with the keyboard: the focus ring, inside the blue edge of a
    // chosen box, where it would not show on the edge itself.
    if (showsFocusRing(this)) {
        p.setClipping(false);
        p.setOpacity(1);
        const double inset = selected_ ? kBorder + 2 : 0;
        paintFocusRing(p, box.adjusted(inset, inset, -inset, -inset), kRadius - inset);
    }
}

} // namespace qb
