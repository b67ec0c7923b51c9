#pragma once

#include <QRectF>

class QPainter;

namespace qb {

// What the daily page and its done page share, so that neither includes the
// other's header for it.

// The night sky of the daily pages: the vertical gradient and the warm glow
// rising from below the lower edge.
void paintNightSky(QPainter& painter, const QRectF& rect);

} // namespace qb
