#pragma once

#include "quillbrook_desktop/screens/tools/stats/stats_model.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::stats {

// A chart's 11-px label with its top at `at`: ending there when `right`,
// else centred on it when `centre`, else starting there.
void paintChartLabel(QPainter& painter, const QString& text, QPointF at, bool centre = true,
                     QRgb colour = 0xFF5F6690, bool right = false);

// The bar chart of ungrouped data, or the histogram of grouped data (bar
// heights are frequencies, never densities). Nothing without room; only the
// box when the frequency scale is not finite and positive.
void paintBars(QPainter& painter, QSizeF size, const Stats& stats);

// The cumulative frequency polygon (ungrouped) or the smooth ogive (grouped,
// with its quartile marks), under the same rules.
void paintOgive(QPainter& painter, QSizeF size, const Stats& stats);

// The catalogue tile: six faint bars under a bell curve.
void drawStatsTile(ToolArtCanvas& c);

} // namespace qb::stats
