#pragma once

#include "host/platform/window_platform.h"

namespace qb::host {

// Linux/X11 through Qt's xcb platform.
// - Keyboard lock: an active keyboard grab on the top-level window
//   (QWindow::setKeyboardGrabEnabled). The window manager's shortcuts are
//   passive grabs and cannot fire while it is held; the keys reach the
//   application instead, where the exam key filter swallows the switching
//   ones, and typing still reaches the focused field. (QWidget::grabKeyboard
//   would send every key to one widget.)
// - Topmost: _NET_WM_STATE_ABOVE through Qt::WindowStaysOnTopHint on the
//   mapped window, which keeps it mapped.
// - Capture protection: X11 has none; any client can read the screen.
// - Foreground: the application is active (a window of it has focus).
// - Screen picture: every screen's area of the root window, joined.
// What no X client can block: VT switching, the server's zap key, SysRq and
// forced kills; a Wayland session offers no global grab at all (the lock
// then reports that it is not held).
class X11WindowPlatform : public WindowPlatform {
public:
    bool lockKeyboard(QWidget& window) override;
    void unlockKeyboard(QWidget& window) override;
    void setTopmost(QWidget& window, bool on) override;
    bool canProtectFromCapture() const override { return false; }
    void setCaptureProtected(QWidget& window, bool on) override {}
    bool isForeground() const override;
    QImage captureVirtualScreen() override;
};

} // namespace qb::host
