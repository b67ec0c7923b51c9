#pragma once

class QGraphicsEffect;
class QWidget;

namespace qb {

// Qt cannot draw a graphics effect inside another one: the inner effect
// begins a second painter on the device the outer one is painting
// ("QPainter::begin: A paint device can only be painted by one painter at a
// time", then "Painter not active"). A transition that fades `widget` with
// the effect `outer` calls this: while `outer` lives, the effects of the
// widgets below `widget` (cards that lift, rows that fade in, and those
// shown while it runs) are off, and they come back when `outer` goes.
void holdInnerEffects(QWidget* widget, QGraphicsEffect* outer);

} // namespace qb
