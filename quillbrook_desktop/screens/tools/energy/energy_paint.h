#pragma once

#include "quillbrook_desktop/screens/tools/energy/energy_model.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

class QPainter;
class QPen;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::energy {

// The colours of the energy tool.
namespace colours {
inline constexpr QRgb tool = 0xFFEA580C;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb body = 0xFF3B4170;
inline constexpr QRgb slate = 0xFF64748B;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb blue = 0xFF2563EB;
inline constexpr QRgb green = 0xFF16A34A;
inline constexpr QRgb card = 0xFFE3E7F7;
} // namespace colours

inline QColor rgb(QRgb c) { return QColor::fromRgba(c); }

// The drawings' bold text style: Lexend with its fallbacks, line height 1.2.
TextStyle drawStyle(QRgb colour, double size, int weight = 700);
// The width paintScript gives this text in this style: the same layout.
double scriptWidth(const QString& text, const TextStyle& style);
// A dashed line: a 5-px dash starting every 9 px, the last cut at `to`;
// nothing for a segment shorter than a hair.
void paintDashed(QPainter& painter, QPointF from, QPointF to, const QPen& pen);
// An arrow: a shaft to 8 px short of `to` and a filled head 12 long and 12
// wide; nothing under a length of 1.
void paintArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width);

// ---- The calorimetry bench ----

// Where the bench's parts fall on a panel of this size.
struct BenchLayout {
    bool drawn = false;  // false without room
    double scale = 1;    // the apparatus, held to 0.6 … 1.2
    QPointF origin;      // the apparatus frame's origin on the bench line
    QRectF graph;        // the temperature–time graph
    double step = 5;     // its tick step, °C
    double low = 0, high = 0;  // its temperature axis
    double columnTop = 0;      // the thermometer's liquid top, in panel y
    double peakMinutes = 3;    // where the highest or lowest reading is marked
    bool lossMarks = false;    // the wavy heat-loss lines are drawn
};
BenchLayout benchLayout(const QSizeF& size, Calorimetry experiment, const HeatRun& run, bool losses);
// A temperature's place on the graph's axis.
double graphY(const BenchLayout& layout, double celsius);
// The fraction of the change reached after `minutes`.
double benchFraction(Calorimetry experiment, double minutes);
void paintBench(QPainter& painter, const QSizeF& size, Calorimetry experiment, const HeatRun& run, const QString& equation,
                bool losses);

// ---- The energy ladder ----

struct LadderLayout {
    bool drawn = false;
    double atomsY = 0, reactantsY = 0, productsY = 0;
    bool products = false;  // the products level and the make arrow
    bool whole = false;     // guides, the ΔH arrow, its label and caption
    QRectF dhLabelBox;      // the ΔH label's white box (whole only)
};
LadderLayout ladderLayout(const QSizeF& size, const BondReaction& reaction, Stage stage);
void paintLadder(QPainter& painter, const QSizeF& size, const BondReaction& reaction, Stage stage);

// ---- The Hess cycle ----

struct CycleLayout {
    bool drawn = false;
    QRectF start, finish, base;
    // The leg arrows, each from its tail to its head.
    QPointF leftFrom, leftTo, rightFrom, rightTo;
};
// The box of a text centred on a point: the text's width plus 28, 40 high.
QRectF cycleBox(const QString& text, QPointF centre);
CycleLayout cycleLayout(const QSizeF& size, const HessCycle& cycle);
void paintCycle(QPainter& painter, const QSizeF& size, const HessCycle& cycle);

// The catalogue tile: an exothermic energy profile with the energy given out.
void drawEnergyTile(ToolArtCanvas& canvas);

} // namespace qb::energy
