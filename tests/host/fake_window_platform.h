#pragma once

#include "host/platform/window_platform.h"

#include <QStringList>

namespace qb::host::test {

// A platform that records what the window asks of it and answers as told.
class FakeWindowPlatform : public WindowPlatform {
public:
    bool lockKeyboard(QWidget&) override {
        log << "lockKeyboard";
        return keyboardLockable;
    }
    void unlockKeyboard(QWidget&) override { log << "unlockKeyboard"; }
    void setTopmost(QWidget&, bool on) override { log << (on ? "topmost on" : "topmost off"); }
    bool canProtectFromCapture() const override { return canProtect; }
    void setCaptureProtected(QWidget&, bool on) override { log << (on ? "protected on" : "protected off"); }
    bool isForeground() const override { return foreground; }
    QImage captureVirtualScreen() override { return screen; }

    QStringList log;
    bool keyboardLockable = true;
    bool canProtect = false;
    bool foreground = true;
    QImage screen;
};

} // namespace qb::host::test
