#pragma once

#include "quillbrook/core/notifier.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// An observable flag: notifies its listeners only when the value changes.
class BoolNotifier : public Notifier {
    Q_OBJECT
public:
    explicit BoolNotifier(QObject* parent = nullptr) : Notifier(parent) {}

    bool value() const { return value_; }
    void setValue(bool value);

private:
    bool value_ = false;
};

// The application's end of the window channel "quillbrook/window". Screens
// call it to keep their content out of screen captures, to lock the desktop
// during an exam, to show a video full screen, to ask whether the window is in
// front and to get a picture of the whole screen.
//
// Every operation tolerates a host that does not answer: a missing handler
// and an error reply leave the application as if the window were unlocked,
// unprotected and in front. Any other failure is not caught here.
//
// Process-wide: the state survives sign-out. All members run on the UI thread.
class AppWindow {
public:
    static constexpr const char* kChannelName = "quillbrook/window";

    // Counts capture-protection holds: screens call it with true when they
    // open and with false when they close. Only a change between no hold and
    // some hold reaches the host, on the next turn of the event loop.
    static void protect(bool on);

    // Enters (true) or leaves (false) the exam mode on the next turn of the
    // event loop: full screen then the lock when entering, the lock released
    // then full screen left when leaving.
    static void exam(bool on);

    // Full screen for a video; the exam lock is not touched.
    static QCoro::Task<void> videoFullScreen(bool on);

    // The host's JPEG of the whole screen, or none.
    static QCoro::Task<std::optional<QByteArray>> captureScreen();

    // Whether a window of the application is in front; true when the host
    // does not say.
    static QCoro::Task<bool> isForeground();

    // The full-screen state last asked for through exam() or videoFullScreen().
    static BoolNotifier& isFullScreen();

    // Whether the host confirmed that the window is kept out of screen
    // captures. Stays false where the platform cannot do it (X11), so no screen
    // or text claims a protection that is not in effect.
    static BoolNotifier& isProtected();

    // Whether the host confirmed the exam lock (keyboard shortcuts that leave
    // the window swallowed, window on top, close refused).
    static BoolNotifier& isExamLocked();

    // The exam mode last asked for through exam(): true from exam(true) to
    // exam(false), whether or not the host confirmed the lock. Nothing that
    // would end the program (an update's install) is offered while it is on.
    static BoolNotifier& isExamMode();

    // Capture protection is wanted while this is above 0.
    static int protectCount();
};

} // namespace qb
