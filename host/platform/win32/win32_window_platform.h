#pragma once

#include "host/platform/window_platform.h"

namespace qb::host {

// Windows: the low-level keyboard hook on its own thread, the topmost band,
// display affinity (capture exclusion, falling back to monitor-only), the
// foreground test over the process's windows, the virtual screen copied with
// layered windows, and the dark or light title bar. Full screen is Qt's own,
// which on Windows saves the frame style and geometry, drops the frame and
// covers the monitor's whole rectangle, taskbar included.
class Win32WindowPlatform : public WindowPlatform {
public:
    bool lockKeyboard(QWidget& window) override;
    void unlockKeyboard(QWidget& window) override;
    void setTopmost(QWidget& window, bool on) override;
    bool canProtectFromCapture() const override { return true; }
    void setCaptureProtected(QWidget& window, bool on) override;
    bool isForeground() const override;
    QImage captureVirtualScreen() override;
    bool nativeEvent(QWidget& window, const QByteArray& eventType, void* message, qintptr* result) override;
    void windowCreated(QWidget& window) override;
};

} // namespace qb::host
