#include "host/opening_frame.h"

#include "quillbrook_desktop/theme/splash_backdrop.h"

#include <QPainter>
#include <QTimer>

namespace qb::host {

OpeningFrame::OpeningFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void OpeningFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSplashBackdrop(p, rect());
    if (painted_) return;
    painted_ = true;
    // The picture reaches the screen once this paint returns.
    QTimer::singleShot(0, this, &OpeningFrame::painted);
}

} // namespace qb::host
