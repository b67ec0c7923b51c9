#include "host/platform/x11/x11_window_platform.h"

#include "host/screen_picture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qb::host {

bool X11WindowPlatform::lockKeyboard(QWidget& window) {
    QWindow* handle = window.windowHandle();
    return handle && handle->setKeyboardGrabEnabled(true);
}

void X11WindowPlatform::unlockKeyboard(QWidget& window) {
    if (QWindow* handle = window.windowHandle()) handle->setKeyboardGrabEnabled(false);
}

void X11WindowPlatform::setTopmost(QWidget& window, bool on) {
    // On the QWindow, not QWidget::setWindowFlags, which would hide the window.
    if (QWindow* handle = window.windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

bool X11WindowPlatform::isForeground() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QImage X11WindowPlatform::captureVirtualScreen() {
    QList<ScreenGrab> grabs;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull()) continue;
        grabs.append(ScreenGrab{screen->geometry(), shot.toImage()});
    }
    return composeScreens(grabs);
}

std::unique_ptr<WindowPlatform> createWindowPlatform() { return std::make_unique<X11WindowPlatform>(); }

} // namespace qb::host
