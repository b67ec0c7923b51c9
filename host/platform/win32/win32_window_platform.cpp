#include "host/platform/win32/win32_window_platform.h"

#include "host/platform/win32/win32_host.h"

#include <QWidget>

#include <cstring>

namespace qb::host {

namespace {
HWND hwndOf(QWidget& window) { return reinterpret_cast<HWND>(window.winId()); }
}

bool Win32WindowPlatform::lockKeyboard(QWidget&) { return win32::ExamKeyboardHook::install(); }

void Win32WindowPlatform::unlockKeyboard(QWidget&) { win32::ExamKeyboardHook::remove(); }

void Win32WindowPlatform::setTopmost(QWidget& window, bool on) { win32::setTopmost(hwndOf(window), on); }

void Win32WindowPlatform::setCaptureProtected(QWidget& window, bool on) {
    win32::setCaptureExcluded(hwndOf(window), on);
}

bool Win32WindowPlatform::isForeground() const { return win32::processIsForeground(); }

QImage Win32WindowPlatform::captureVirtualScreen() {
    const std::optional<win32::ScreenPixels> shot = win32::captureVirtualScreen();
    if (!shot) return {};
    QImage image(shot->width, shot->height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const size_t rowBytes = static_cast<size_t>(shot->width) * sizeof(std::uint32_t);
    for (int y = 0; y < shot->height; ++y) {
        std::memcpy(image.scanLine(y), shot->pixels.data() + static_cast<size_t>(y) * shot->width, rowBytes);
    }
    return image;
}

bool Win32WindowPlatform::nativeEvent(QWidget&, const QByteArray& eventType, void* message, qintptr*) {
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED) win32::applyTitleBarTheme(msg->hwnd);
    }
    return false;
}

void Win32WindowPlatform::windowCreated(QWidget& window) { win32::applyTitleBarTheme(hwndOf(window)); }

std::unique_ptr<WindowPlatform> createWindowPlatform() { return std::make_unique<Win32WindowPlatform>(); }

} // namespace qb::host
