#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace qb::test {

// Keyboard-only driving of real widgets, for tests that use no mouse.

// Presses `key` (with `modifiers`) on whatever has the focus now, as a
// keyboard does, and lets the event loop run.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types `text` into the focused widget.
void typeText(const QString& text);

// The widgets Tab visits from the focused one, in order, up to and not
// including its return to where it started (at most `limit` presses). Each
// is also checked to paint its focus: its pixels differ focused and not
// (the names of those that do not are added to `noFocusShown`, when given).
QList<QWidget*> tabWalk(int limit = 60, QStringList* noFocusShown = nullptr);

// `widgets` in the order a reader sees them: top to bottom by their middles,
// and left to right within a row (middles less than 8 px apart).
QList<QWidget*> visualOrder(QList<QWidget*> widgets);

// A short name of a widget for messages: its object name, else its class
// and text.
QString nameOf(const QWidget* widget);
QStringList namesOf(const QList<QWidget*>& widgets);

} // namespace qb::test
