#include "quillbrook/ui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace qb {

namespace {

bool editsOnWheel(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QAbstractSlider*>(widget);
}

// The scrolling page `widget` sits in: the nearest scroll area whose viewport
// holds it, within its window.
QAbstractScrollArea* pageOf(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* above = w->parentWidget();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above); area && area->viewport() == w) return area;
    }
    return nullptr;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // The wheel alone never focuses a control: a wheel over it would
            // otherwise focus it first and then edit it.
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && editsOnWheel(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QWidget* control = wheelGuardedControl(widget);
        if (!control) return false;
        // Focused or not: the control just used keeps the focus, and a wheel
        // turn meant for the page would otherwise change it unseen.
        auto* wheel = static_cast<QWheelEvent*>(event);
        QAbstractScrollArea* page = pageOf(control);
        QWheelEvent toPage(page->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source());
        toPage.setTimestamp(wheel->timestamp());
        QCoreApplication::sendEvent(page->viewport(), &toPage);
        wheel->accept();
        return true;
    }
};

} // namespace

QWidget* wheelGuardedControl(QWidget* widget) {
    // The part hit may be the control's own field (a spin box's or an
    // editable drop-down's line edit).
    QWidget* control = nullptr;
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(w)) break;
        if (editsOnWheel(w)) {
            control = w;
            break;
        }
    }
    if (!control || !pageOf(control)) return nullptr;
    return control;
}

void installWheelGuard(QApplication& app) {
    static QPointer<WheelGuard> installed;
    if (installed) return;
    installed = new WheelGuard(&app);
    app.installEventFilter(installed);
}

} // namespace qb
