#pragma once

#include "quillbrook_desktop/screens/tools/sun/sun_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::sun {

// The drawings of the earth-and-sun tool, on the night-sky panel. Each
// paints within the canvas it is given and nothing on a canvas too small to
// hold it (under 80 px either way).

// The sun: three discs of gold, the outer two faint.
void glowSun(QPainter& p, const QPointF& c, double r);
// The earth with its night half away from the sun, its axis tilted 23.5° to
// the upper left (the same in every place of the orbit) and its equator.
void earthDisc(QPainter& p, const QPointF& c, const QPointF& towardsSun, double r);

// The orbit seen obliquely from above, with the earth on the given day.
void paintOrbit(QPainter& p, const QSizeF& size, int day);
// Where the orbit drawing sets the name of a key date (a label of the given
// size): outside the orbit beside the date's dot, kept within the canvas.
QRectF orbitDateLabel(const QSizeF& size, int day, const QSizeF& label);
// The earth from the side with the sun's rays at a declination, the circles
// of latitude and the midday sun at the place (no ray in polar night).
void paintSide(QPainter& p, const QSizeF& size, double dec, double lat);
// The line-up of sun, moon and earth with the umbra and penumbra.
void paintEclipse(QPainter& p, const QSizeF& size, Eclipse eclipse);

// The catalogue tile: the sun on its orbit with the earth and its axis.
void drawSunTile(ToolArtCanvas& c);

} // namespace qb::sun
