#pragma once

#include <QRectF>

class QPainter;

namespace qb {

// The splash screen's page without anything on it: the night colour and its
// two soft circles. The host paints it as the window's first frame while the
// application loads; the splash paints its mark, words and version over it,
// so the one follows the other without a change under them.
void paintSplashBackdrop(QPainter& p, const QRectF& area);

} // namespace qb
