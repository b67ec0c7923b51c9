#pragma once

#include "quillbrook/ui/scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"

namespace qb {

// Hands the process's DeskPrefs down the view tree. The root view provides
// it outside every other scope.
struct PrefsScope : Scope<DeskPrefs, "PrefsScope"> {
    // Whether decorative and looping animations may run: the preference is
    // on and the desktop does not ask to disable animations. The view that
    // asks rebuilds when either changes. Throws ScopeMissing without a
    // PrefsScope above `context`.
    static bool motion(QWidget* context);
    // The same, false (still) without a PrefsScope above `context`.
    static bool motionIfProvided(QWidget* context) { return maybeRead(context) && motion(context); }
};

// Makes the application's text scale (TextScale) follow prefs' text scale
// from now on. The root view calls it once for the process's DeskPrefs.
void followPrefsTextScale(DeskPrefs* prefs);

} // namespace qb
