#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace qb {

// Whether `widget` shows that it has the keyboard focus: it has the focus
// and its window's focus last moved by keyboard (a click gives focus without
// a ring, as in the toolkit's own widgets).
bool showsFocusRing(const QWidget* widget);

// The ring that marks keyboard focus on widgets that paint themselves: a
// 2 px line just inside `box`, following its corner radius. `onDark` draws
// it light, for the sidebar and other night backgrounds.
void paintFocusRing(QPainter& painter, const QRectF& box, double radius, bool onDark = false);

// The ring on a button filled with `fill`, whose colour could hide the ring
// above: a little inside the edge of `box`, white on a dark fill and the
// accent on a light one.
void paintFocusRingOnFill(QPainter& painter, const QRectF& box, double radius, const QColor& fill);

// Both of the above: paints the ring when the widget shows focus.
void paintFocusRingIfFocused(QPainter& painter, const QWidget* widget, const QRectF& box, double radius,
                             bool onDark = false);

} // namespace qb
