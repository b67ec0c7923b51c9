#include "quillbrook_desktop/theme/prefs_scope.h"

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/text_style.h"

namespace qb {

bool PrefsScope::motion(QWidget* context) {
    const bool animations = of(context).animations();
    PlatformMotion& platform = PlatformMotion::instance();
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w)) {
            view->watch(&platform);
            break;
        }
    }
    return animations && !platform.disableAnimations();
}

void followPrefsTextScale(DeskPrefs* prefs) {
    TextScale::instance().set(prefs->textScale());
    QObject::connect(prefs, &DeskPrefs::changed, &TextScale::instance(),
                     [prefs] { TextScale::instance().set(prefs->textScale()); });
}

} // namespace qb
