#include "quillbrook/ui/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace qb {

void LifecycleSource::setState(Lifecycle state) {
    if (state == state_) return;
    state_ = state;
    emit changed(state);
}

AppLifecycle::AppLifecycle(QWidget* mainWindow, QObject* parent)
    : LifecycleSource(parent), window_(mainWindow ? mainWindow->window() : nullptr) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
    if (window_) {
        window_->installEventFilter(this);
        if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
    }
    update();
}

Lifecycle AppLifecycle::stateFor(Qt::ApplicationState application, bool minimised, bool exposed) {
    if (application == Qt::ApplicationSuspended) return Lifecycle::paused;
    if (minimised || !exposed || application == Qt::ApplicationHidden) return Lifecycle::hidden;
    if (application == Qt::ApplicationInactive) return Lifecycle::inactive;
    return Lifecycle::resumed;
}

bool AppLifecycle::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Expose:
        // The window handle appears with the first show: watch it from then.
        if (window_ && watched == window_ && event->type() == QEvent::Show)
            if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
        update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AppLifecycle::update() {
    bool minimised = false;
    bool exposed = true;
    if (window_) {
        minimised = window_->isMinimized();
        // A window that is not shown at all is a page being built, not one
        // the user left: only a shown one that lost its surface is hidden.
        if (window_->isVisible())
            if (QWindow* handle = window_->windowHandle()) exposed = handle->isExposed();
    }
    setState(stateFor(QGuiApplication::applicationState(), minimised, exposed));
}

} // namespace qb
