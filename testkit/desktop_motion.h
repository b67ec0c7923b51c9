#pragma once

#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"

#include <QTemporaryDir>

#include <memory>

namespace qb::test {

// While one of these lives the desktop allows animations (the process-wide
// PlatformMotion flag), whatever the machine running the test says; the
// flag goes back to what it was after. For tests of what moves.
class DesktopMotion {
public:
    DesktopMotion() : before_(PlatformMotion::instance().disableAnimations()) {
        PlatformMotion::instance().setDisableAnimations(false);
    }
    ~DesktopMotion() { PlatformMotion::instance().setDisableAnimations(before_); }
    DesktopMotion(const DesktopMotion&) = delete;
    DesktopMotion& operator=(const DesktopMotion&) = delete;

private:
    bool before_;
};

// Desktop preferences in a folder of their own with animations on or off,
// to provide as the PrefsScope of the views under test.
class MotionPrefs {
public:
    explicit MotionPrefs(bool animations) : prefs_(DeskPrefs::load(dir_.path())) {
        prefs_->update({.animations = animations});
    }
    DeskPrefs* get() const { return prefs_.get(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<DeskPrefs> prefs_;
};

} // namespace qb::test
