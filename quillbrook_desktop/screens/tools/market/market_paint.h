#pragma once

#include "quillbrook_desktop/screens/tools/market/market_model.h"

#include <QSizeF>

#include <optional>

class QPainter;

namespace qb::market {

// The demand and supply diagram on a canvas of this size (see
// marketDiagram): axes and ticks, the curves clipped to the plot, an earlier
// market dashed and faded behind the current one, subscripted labels, the
// equilibrium marks, and a control price's line with its bar when it binds.
// A canvas without room for the plot draws nothing.
void paintMarket(QPainter& painter, const QSizeF& size, const Market& now, const std::optional<Market>& before,
                 const std::optional<PriceControl>& control);

} // namespace qb::market

namespace qb {
struct ToolArtCanvas;
}

namespace qb::market {

// The catalogue tile: two axes, a white demand line falling across a gold
// supply line, and a dot where they cross.
void drawMarketTile(ToolArtCanvas& canvas);

} // namespace qb::market
