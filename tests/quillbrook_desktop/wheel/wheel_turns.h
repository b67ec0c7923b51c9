#pragma once

// Wheel turns over controls, delivered as the window delivers them, and what
// the controls the wheel could edit show.
#include "quillbrook/ui/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

namespace qb::test {

inline void settleWheel() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// Far enough apart that each notch is a scroll of its own.
inline quint64 nextWheelStamp() {
    static quint64 stamp = 1'000'000;
    return stamp += 10'000;
}

// One notch down over `local` in `widget` (its middle by default), delivered
// as the window delivers it: to the deepest widget there, then up through
// its parents until one takes it.
inline void wheelOver(QWidget* widget, quint64 stamp = nextWheelStamp(), std::optional<QPoint> at = std::nullopt) {
    const QPoint local = at.value_or(widget->rect().center());
    QWidget* target = widget->childAt(local);
    if (!target) target = widget;
    const QPointF global = widget->mapToGlobal(QPointF(local));
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(stamp);
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow()) break;
    }
}

inline QString valueOf(QWidget* control) {
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) return spin->text();
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) return QString::number(slider->value());
    return {};
}

inline QString nameOf(QWidget* control) {
    return QStringLiteral("%1 %2 showing \"%3\"")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(), valueOf(control));
}

// Every shown control under `page` the wheel could edit inside a scrolling page.
inline QList<QWidget*> guardedControls(QWidget* page) {
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->isVisible() && wheelGuardedControl(w) == w) out << w;
    }
    return out;
}

// Wheels once over each control of `page`, each first given the focus as a
// click or Tab that just used it gives it; every value stays. Returns how
// many controls it wheeled over.
inline int wheelOverEveryControl(QWidget* page, const std::string& where) {
    settleWheel();
    int count = 0;
    QList<QPointer<QWidget>> controls;
    for (QWidget* control : guardedControls(page)) controls << control;
    for (const QPointer<QWidget>& alive : controls) {
        if (!alive) continue; // the page redrew
        QWidget* control = alive.data();
        if (!control->isVisible()) continue;
        const QString before = valueOf(control);
        const QString name = nameOf(control);
        EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << where << ": " << name.toStdString();
        control->setFocus(Qt::MouseFocusReason);
        settleWheel();
        if (!alive) continue; // the page redrew
        wheelOver(control);
        settleWheel();
        if (!alive) continue; // the page redrew
        EXPECT_EQ(valueOf(control), before) << where << ": " << name.toStdString();
        ++count;
    }
    return count;
}

} // namespace qb::test
