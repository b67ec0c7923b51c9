#include "quillbrook_desktop/widgets/hover_lift.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

BoxShadow hoverLiftShadow(double progress) {
    QColor c = QColor::fromRgba(palette::night);
    c.setAlphaF(0.12f);
    return BoxShadow{c, QPointF(0, 10 * progress), 24 * progress};
}

// Draws the wrapped card moved up by lift × progress over a shadow that
// grows with it. The card rests `lift` below the view's top, so the rise
// stays inside the view; the shadow is drawn in the parent's area beyond the
// view's edges (a widget cannot paint past its parent's).
class LiftEffect : public QGraphicsEffect {
public:
    LiftEffect(double lift, double radius, QObject* parent) : QGraphicsEffect(parent), lift_(lift), radius_(radius) {}

    double progress() const { return progress_; }
    void setProgress(double t) {
        if (t == progress_) return;
        progress_ = t;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        const BoxShadow s = shadow();
        const double e = s.extent();
        return rect.adjusted(-e, -e, e, e + s.offset.y());
    }

protected:
    void draw(QPainter* painter) override {
        if (progress_ <= 0) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap card = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // The card itself: the view below its top strip.
        const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates).adjusted(0, lift_, 0, 0);
        painter->save();
        shadow().paint(*painter, box.translated(0, -lift_ * progress_), radius_);
        painter->drawPixmap(QPointF(offset) + QPointF(0, -lift_ * progress_), card);
        painter->restore();
    }

private:
    BoxShadow shadow() const { return hoverLiftShadow(progress_); }

    double lift_;
    double radius_;
    double progress_ = 0;
};

HoverLift::HoverLift(QWidget* child, std::function<void()> onTap, double lift, double radius, const QString& tooltip,
                     QWidget* parent)
    : View(parent), child_(child), onTap_(std::move(onTap)), lift_(lift) {
    auto* layout = new QVBoxLayout(this);
    // Room to rise into.
    layout->setContentsMargins(0, int(std::ceil(lift)), 0, 0);
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_);
    if (onTap_) setCursor(Qt::PointingHandCursor);
    if (!tooltip.isEmpty()) setToolTip(tooltip);

    effect_ = new LiftEffect(lift, radius, this);
    setGraphicsEffect(effect_);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(160);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation_->setEasingCurve(easeOut);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { effect_->setProgress(v.toDouble()); });
    markNeedsRebuild();
}

double HoverLift::liftProgress() const { return effect_->progress(); }

void HoverLift::rebuild() { motion_ = PrefsScope::motion(this); }

bool HoverLift::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) markNeedsRebuild();
    return View::event(event);
}

void HoverLift::enterEvent(QEnterEvent* event) {
    View::enterEvent(event);
    setHovering(true);
}

void HoverLift::leaveEvent(QEvent* event) {
    View::leaveEvent(event);
    setHovering(false);
}

void HoverLift::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    const double target = lifted() ? 1.0 : 0.0;
    animation_->stop();
    if (!motion_) {
        effect_->setProgress(target);
        return;
    }
    animation_->setStartValue(effect_->progress());
    animation_->setEndValue(target);
    animation_->start();
}

void HoverLift::mousePressEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    View::mousePressEvent(event);
}

void HoverLift::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) guarded(onTap_, "a card's tap");
        return;
    }
    View::mouseReleaseEvent(event);
}

} // namespace qb
