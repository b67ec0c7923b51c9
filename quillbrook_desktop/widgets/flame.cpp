#include "quillbrook_desktop/widgets/flame.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

namespace {
constexpr int kSwayMs = 1600;
}

Flame::Flame(double size, QColor color, QWidget* parent) : View(parent), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // One loop is forward then back: t rises over 1600 ms and falls over the
    // next 1600.
    controller_ = new QVariantAnimation(this);
    controller_->setDuration(2 * kSwayMs);
    controller_->setKeyValueAt(0.0, 0.0);
    controller_->setKeyValueAt(0.5, 1.0);
    controller_->setKeyValueAt(1.0, 0.0);
    controller_->setLoopCount(-1);
    connect(controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toDouble();
        update();
    });
    markNeedsRebuild();
}

bool Flame::running() const { return controller_->state() == QAbstractAnimation::Running; }

QSize Flame::sizeHint() const {
    const int s = int(std::ceil(size_));
    return {s, s};
}

bool Flame::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) markNeedsRebuild();
    return View::event(event);
}

void Flame::rebuild() {
    if (PrefsScope::motion(this)) {
        if (running()) return;
        // Carry on from where it stood, rising.
        const double t = t_;
        controller_->start();
        controller_->setCurrentTime(int(std::lround(t * kSwayMs)));
    } else {
        controller_->stop();
    }
}

void Flame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.rotate(rotationAt(t_) * 180.0 / M_PI);
    p.scale(scaleAt(t_), scaleAt(t_));
    paintIcon(p, QRectF(-size_ / 2, -size_ / 2, size_, size_), QStringLiteral("local_fire_department"), color_);
}

} // namespace qb
