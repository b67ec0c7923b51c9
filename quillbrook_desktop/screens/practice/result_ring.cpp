#include "quillbrook_desktop/screens/practice/result_ring.h"

#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

#include <algorithm>

namespace qb {

void paintScoreRing(QPainter& painter, double side, double fraction) {
    constexpr double kInset = 10;
    constexpr double kStroke = 16;
    const QRectF bounds(kInset, kInset, side - 2 * kInset, side - 2 * kInset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    QColor track(Qt::white);
    track.setAlphaF(0.12);
    painter.setPen(QPen(track, kStroke));
    painter.drawEllipse(bounds);

    const double sweep = std::clamp(fraction, 0.0, 1.0) * 360.0;
    if (sweep > 0) {
        QPen arc(QColor::fromRgba(0xFFFFB020), kStroke);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts angles anticlockwise from three o'clock in 1/16 degree:
        // start at the top (90°) and sweep clockwise (negative).
        painter.drawArc(bounds, 90 * 16, -int(std::lround(sweep * 16)));
    }
    painter.restore();
}

ScoreRing::ScoreRing(double fraction, QString bigText, QString smallText, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), big_(std::move(bigText)),
      small_(std::move(smallText)) {
    setObjectName(QStringLiteral("scoreRing"));
    setFixedSize(kSide, kSide);
}

bool ScoreRing::animating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void ScoreRing::setPainted(double value) {
    if (value == painted_) return;
    painted_ = value;
    update();
}

void ScoreRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const bool motion = PrefsScope::maybeRead(this) && PrefsScope::motion(this);
    if (!motion || fraction_ <= 0) {
        setPainted(fraction_);
        return;
    }
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(fraction_);
    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPainted(value.toDouble()); });
    animation_->start();
}

void ScoreRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintScoreRing(painter, kSide, painted_);

    const TextStyle bigStyle = Qb::big(40, Qt::white);
    const TextStyle smallStyle = Qb::small(QColor(255, 255, 255, 190));
    const QSizeF bigSize = bigStyle.measure(big_);
    const QSizeF smallSize = smallStyle.measure(small_);
    const double top = (kSide - bigSize.height() - smallSize.height()) / 2;
    bigStyle.draw(painter, QPointF((kSide - bigSize.width()) / 2, top), big_);
    smallStyle.draw(painter, QPointF((kSide - smallSize.width()) / 2, top + bigSize.height()), small_);
}

} // namespace qb
