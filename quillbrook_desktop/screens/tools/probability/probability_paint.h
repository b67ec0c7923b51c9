#pragma once

#include "quillbrook_desktop/screens/tools/probability/probability_model.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <cstdint>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::probability {

namespace colours {
inline constexpr QRgb tool = 0xFF0C4A6E;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb grey = 0xFF5F6690;
inline constexpr QRgb border = 0xFFE3E7F7;
inline constexpr QRgb bar = 0xFF14B8A6;
inline constexpr QRgb mark = 0xFFB45309;
inline constexpr QRgb branch = 0xFF0F766E;
inline constexpr QRgb branchText = 0xFF3B4170;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb blue = 0xFF2563EB;
} // namespace colours

// The bar chart of a run: one bar per outcome at its relative frequency and
// the probability's mark across it, on a scale up to 1.6 × the greatest
// chance. No bar height before any trial; nothing when a slot is under a
// pixel or the plot has no height.
void paintBars(QPainter& p, const QSizeF& size, Experiment experiment, const QList<std::int64_t>& counts);

// Where the tree's nodes sit: the first pick of colour i and the second pick
// j after i.
QPointF treeFirstNode(const QSizeF& size, int i);
QPointF treeSecondNode(const QSizeF& size, int i, int j);

// The two-pick tree of the bag with the event's paths and first branches
// marked and each path's "first × second = both". Nothing when a column is
// under a pixel.
void paintTree(QPainter& p, const QSizeF& size, const Bag& bag, int event);

// The catalogue tile: a die face with five dots beside a gold counter.
void drawProbabilityTile(ToolArtCanvas& canvas);

} // namespace qb::probability
