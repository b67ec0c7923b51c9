#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

class QWidget;

namespace qb::host {

// What the host window needs of the operating system beyond Qt's own window
// handling: the keyboard lock and the topmost band of the exam lock, the
// exclusion from screen captures, the foreground test and the picture of the
// whole screen. One implementation per platform: X11 (through Qt) and Win32.
class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;

    // Keeps the keys that switch away from the window (Alt+Tab, Alt+F4, the
    // Windows/Super key, Alt+Esc, Ctrl+Esc) from reaching the desktop. Returns
    // whether the lock is held.
    virtual bool lockKeyboard(QWidget& window) = 0;
    virtual void unlockKeyboard(QWidget& window) = 0;

    // Puts the window into the topmost band, or takes it out, without moving
    // or sizing it.
    virtual void setTopmost(QWidget& window, bool on) = 0;

    // Whether the platform can keep a window out of screen captures.
    virtual bool canProtectFromCapture() const = 0;
    virtual void setCaptureProtected(QWidget& window, bool on) = 0;

    // Whether a window of this process is the active one.
    virtual bool isForeground() const = 0;

    // The whole virtual screen (every monitor) in device pixels; a null image
    // when no picture could be taken.
    virtual QImage captureVirtualScreen() = 0;

    // A native message of the window, offered before Qt handles it. Returns
    // true when it is consumed, with the result in *result.
    virtual bool nativeEvent(QWidget& window, const QByteArray& eventType, void* message, qintptr* result) {
        return false;
    }

    // Called once the window's native handle exists (title-bar theme).
    virtual void windowCreated(QWidget& window) {}
};

// The platform of this build.
std::unique_ptr<WindowPlatform> createWindowPlatform();

} // namespace qb::host
