#include "host/exam_keys.h"

#include <QEvent>
#include <QKeyEvent>

namespace qb::host {

bool isSwitchingKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab as X11 reports it
    case Qt::Key_F4:
        return alt;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    case Qt::Key_Escape:
        return alt || ctrl;
    default:
        return false;
    }
}

bool ExamKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isSwitchingKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qb::host
