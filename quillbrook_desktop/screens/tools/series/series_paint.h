#pragma once

#include "quillbrook_desktop/screens/tools/series/series_model.h"

#include <QRgb>
#include <QSizeF>

class QPainter;

namespace qb::series {

namespace colours {
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb green = 0xFF047857;
} // namespace colours

// The three drawings on a canvas of `size` from (0, 0). Each draws nothing
// where its layout has no room.
// The AP's bars, paired into twice the sum when every term is 0 or more.
void paintAp(QPainter& painter, QSizeF size, const Ap& ap, int n);
// The GP's bars, its running sum and the dashed sum to infinity.
void paintGp(QPainter& painter, QSizeF size, const Gp& gp, int n);
// Pascal's triangle, row n shaded and its entry k highlighted.
void paintPascal(QPainter& painter, QSizeF size, int n, int k);

} // namespace qb::series
