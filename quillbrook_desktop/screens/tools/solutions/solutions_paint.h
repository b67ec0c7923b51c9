#pragma once

#include "quillbrook_desktop/screens/tools/solutions/solutions_model.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::solutions {

// The colours of the tool's drawings and columns.
namespace colours {
inline constexpr QRgb tool = kToolColour;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb line = 0xFF8A90B0;
inline constexpr QRgb lightGrey = 0xFFE6E9F2;
inline constexpr QRgb border = 0xFFE3E7F7;
inline constexpr QRgb blue = 0xFF1668FF;
inline constexpr QRgb red = 0xFFB91C1C;
} // namespace colours

inline QColor argb(Argb c) { return QColor::fromRgba(c); }

// A volumetric flask with its base (the bottom of the bulb) at `base`, full
// to the mark with `fill`, its label right of the neck at the mark; size r is
// the bulb's radius. Nothing for r ≤ 0.
void drawFlask(QPainter& p, const QPointF& base, const QColor& fill, const QString& label, double r);

// The make mode: the balance with its heap, the arrow and the flask.
void paintMake(QPainter& p, const QSizeF& size, const Made& made);
// The dilute mode: the stock and the diluted beaker with the same particles.
void paintDilute(QPainter& p, const QSizeF& size, const Dilution& dilution);
// The pH mode: the scale with its pointer, the beaker and four indicator
// tubes. The scale band is kept in `still` when given.
void paintPh(QPainter& p, const QSizeF& size, double ph, const QString& name, CachedLayer* still = nullptr);
// The curve mode: the indicator's band, grid, end point and the curve of
// alkali `c` (kept in `still` when given), the present point at `v` and the
// flask in the indicator's colour.
void paintCurve(QPainter& p, const QSizeF& size, double c, double v, PhIndicator indicator, CachedLayer* still = nullptr);

// The catalogue tile: a conical flask over a pH scale.
void drawSolutionsTile(ToolArtCanvas& canvas);

} // namespace qb::solutions
