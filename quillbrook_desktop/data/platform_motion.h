#pragma once

#include "quillbrook/core/notifier.h"

#include <QString>

#include <optional>

class QFileSystemWatcher;

namespace qb {

// The desktop's own "no animations" accessibility setting, which every
// decorative animation honours alongside DeskPrefs::animations (see
// PrefsScope::motion). Qt has no reduced-motion hint, so it is read here:
// - Windows: the system's client-area animation setting;
// - GNOME and its relatives: org.gnome.desktop.interface enable-animations,
//   followed live;
// - KDE Plasma: AnimationDurationFactor 0 in kdeglobals, followed live;
// - anything else: animations allowed.
// Notifies when the setting changes.
class PlatformMotion : public Notifier {
    Q_OBJECT
public:
    // The process-wide reader, which looks at the desktop on first use.
    static PlatformMotion& instance();

    // True when the desktop asks programs not to animate.
    bool disableAnimations() const { return disable_; }

    // Sets the flag, notifying when it changes. The readers use it; tests
    // use it to play a desktop that disables animations.
    void setDisableAnimations(bool disable);

    // What a kdeglobals file says: true when its [KDE] group sets
    // AnimationDurationFactor to 0, false for another factor, nullopt when
    // the file or the key is missing.
    static std::optional<bool> kdeDisablesAnimations(const QString& kdeglobalsPath);

private:
    PlatformMotion();
    void readDesktop();
    bool followGnome();
    void followKde();

    bool disable_ = false;
    QFileSystemWatcher* kdeWatcher_ = nullptr;
    QString kdeFile_;
};

} // namespace qb
