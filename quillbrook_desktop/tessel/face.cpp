#include "quillbrook_desktop/tessel/face.h"

#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QEvent>

namespace qb {

TesselFace::TesselFace(QString mood, int size, bool speaking, QWidget* parent)
    : TesselFaceView(std::move(mood), size, speaking, false, parent) {
    connect(&PlatformMotion::instance(), &Notifier::changed, this, [this] { followPrefs(); });
    followPrefs();
}

bool TesselFace::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) followPrefs();
    return TesselFaceView::event(event);
}

void TesselFace::followPrefs() {
    DeskPrefs* prefs = PrefsScope::maybeRead(this);
    disconnect(prefsConnection_);
    if (prefs) prefsConnection_ = connect(prefs, &Notifier::changed, this, [this] { followPrefs(); });
    setMotion(PrefsScope::motionIfProvided(this));
}

} // namespace qb
